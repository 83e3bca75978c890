#pragma once
// Building a move's applicators from its "Initial_Apply" list. The battle builds
// them afresh for every use: to draw the move buttons' icons, for the teammate
// check, for the generated opponent's filter, and when the move begins.
//
// Only the build that begins a move may draw from the session random (for its
// RAND items). In a friends match the receiving device builds each move once,
// when it begins, so any draw the acting device took for icons or checks would
// put the two devices' randoms out of step. The other builds pass
// ApplicatorBuild::preview: a RAND item then stands for its first alternative
// and draws nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/Applicator.h"
#include "battle/rules/MoveText.h"
#include "engine/core/Result.h"

namespace zorbel {

class GenericCombatant;

enum class ApplicatorBuild { begin_move, preview };

// `attacker_side` holds the fighters of the attacker's side (the attacker among them).
engine::Result<std::vector<Applicator>> GetApplicatorsFromMoveData(const MoveData& move_data, GenericCombatant& attacker,
                                                                   std::span<GenericCombatant* const> attacker_side,
                                                                   int32_t move_index, ApplicatorBuild build);

// True when the effect's tag list is exactly one "RAND" tag.
bool IsRand(const MoveText& move_data, std::string_view effect_name);

// The two effects a RAND effect stands for; none when its argument holds no ",".
std::optional<std::pair<std::string, std::string>> RandAlternatives(const MoveText& move_data, std::string_view effect_name);

// The effect a RAND effect stands for this time: one session draw.
engine::Result<std::string> PickRandEffect(const MoveText& move_data, std::string_view effect_name);

// True when every applicator of the move targets teammates, or when it has
// none. Draws nothing.
bool MoveOnlyAppliesToFriendlies(const MoveData& move_data, GenericCombatant& attacker,
                                 std::span<GenericCombatant* const> attacker_side, int32_t move_index);

// True when a fighter of the attacker's side other than the attacker is alive.
bool AnyFriendliesAlive(const GenericCombatant& attacker, std::span<GenericCombatant* const> attacker_side);

}  // namespace zorbel
