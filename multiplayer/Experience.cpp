/*
 * Works out experience from a level or an outcome, with the randomness passed in, so scripted
 * draws give known awards.
 */
#include "multiplayer/Experience.h"

namespace zorbel {

int32_t NextExpAfterLevelUp(int32_t level_before) {
    if (level_before <= 0) return kFirstLevelExp;
    if (level_before == 1) return 20;
    return 30;
}

int32_t DrawFighterXp(ArenaDraws& draws) { return draws.Between(6, 11); }

int32_t DrawPlayerXp(round_outcome outcome, ArenaDraws& draws) {
    switch (outcome) {
    case round_outcome::win: return draws.Between(15, 19);
    case round_outcome::tie: return draws.Between(14, 17);
    case round_outcome::loss:
    case round_outcome::opponent_left: return draws.Between(10, 12);
    case round_outcome::no_battle: return 10;
    }
    // Reached only by a value outside the enum, since each named outcome has returned above.
    return 10;
}

}  // namespace zorbel
