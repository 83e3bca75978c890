// Prints the rules' results for a fixed set of inputs and a seeded battle.
// The program is built at -O0 and at -O2, and a test compares both outputs:
// two devices of a friends match must compute the same numbers however their
// builds were optimised.
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/MoveApplicators.h"
#include "battle/rules/ResolvedEffect.h"
#include "battle/rules/RulesLog.h"
#include "tests/battle_kat/SeededBattle.h"

namespace zorbel {
namespace {

using seeded_battle::Progress;

void PrintTables() {
    for (int32_t level = 1; level <= 40; level += 3) {
        for (int32_t vitality = 0; vitality <= 100; vitality += 7) {
            std::printf("hp %d %d %d\n", level, vitality, BattleShared::GetStartHP(level, {vitality, 0, 0, 0, 0, 0}));
        }
    }
    for (int32_t turns = 0; turns < 60; turns += 7) {
        std::printf("escalation %d %a\n", turns, static_cast<double>(ResolvedEffect::GetDamageEscalationModifier(turns)));
    }
    const MoveData move = *ParseMoveText("X|Effect=EFF_DEC_HP(med-high). EFF_INC_HP(low-med). EFF_AUTO_DEC_HP");
    Progress progress;
    BattleShared::battle_progress = &progress;
    for (int32_t i = 0; i < 200; ++i) {
        progress.turns = i % 23;
        progress.average = 20 + i * 3;
        BattleShared::CreateNewSessionRand(i * 7919 - 400000);
        ResolvedEffect resolved;
        const std::optional<float> noob = i % 3 == 0 ? GetNoobBonus(true, false, 3 + i % 11) : std::nullopt;
        resolved.Resolve(*move, "X", noob, i % 17, 13 + i * 5, {i % 31, i % 29, 0, 0, 0, i % 13}, i % 4, "");
        std::printf("resolve %d", i);
        for (const auto& [type, values] : resolved.finalized_sub_effects) {
            std::printf(" %d:%d:%d:%d", static_cast<int>(type), values.damage.value_or(-1), values.heal.value_or(-1),
                        values.crit.has_value() ? 1 : 0);
        }
        std::printf("\n");
    }
    BattleShared::battle_progress = nullptr;
}

}  // namespace
}  // namespace zorbel

int main() {
    zorbel::ScopedRulesLogSink quiet([](std::string_view line) { std::printf("log %.*s\n", static_cast<int>(line.size()), line.data()); });
    zorbel::PrintTables();
    std::fputs(zorbel::seeded_battle::PlaySeededBattle(-123456789).c_str(), stdout);
    return 0;
}
