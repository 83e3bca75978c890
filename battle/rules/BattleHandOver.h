#pragma once
// The check a creature passes before a battle uses it. Opponents come from the
// content host or a friend's device; a creature whose numbers are not whole or
// not sane, or whose moves do not parse, is refused here with a reason, so that
// nothing malformed can stop a battle half-way.
#include <cstdint>
#include <optional>

#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"

namespace zorbel {

inline constexpr int32_t kMaxBattleSkill = 1000;
inline constexpr int32_t kMaxBattleLevel = 1000;

// `level` is the level the battle will use; without it the stats' "level" is read.
engine::Status CheckCreatureForBattle(const CreatureStats& stats, std::optional<int32_t> level = std::nullopt);

}  // namespace zorbel
