#pragma once
// Experience in the arena: what a round awards, and how much the next level
// asks for. A creature keeps "level", "curr_exp" and "next_exp" in its stats;
// the player keeps "player_level" and "player_curr_exp" in the store, with a
// fixed 30 a level.
#include "multiplayer/ArenaDraws.h"

#include <cstdint>

namespace zorbel {

inline constexpr int32_t kPlayerExpPerLevel = 30;
// A new creature's "next_exp".
inline constexpr int32_t kFirstLevelExp = 5;

// The new "next_exp" of a creature that rose from `level_before`: 5 from 0, 20 from 1, 30 from 2 on.
int32_t NextExpAfterLevelUp(int32_t level_before);

// What the battle ended in, as the round-over screen sees it.
enum class round_outcome { win, tie, loss, opponent_left, no_battle };

// Each fighter's award: 6 to 11, whatever the outcome.
int32_t DrawFighterXp(ArenaDraws& draws);
// The player's: 15 to 19 for a win, 14 to 17 for a tie, 10 to 12 for a loss or
// when the opponent gave up, exactly 10 without a battle.
int32_t DrawPlayerXp(round_outcome outcome, ArenaDraws& draws);

}  // namespace zorbel
