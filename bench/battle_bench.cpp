// Strikes resolved per second, single-threaded, with a realistic move: a
// damaging hit with a standing debuff, on a target that already holds effects.
#include <benchmark/benchmark.h>

#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/MoveApplicators.h"
#include "battle/rules/RulesLog.h"

namespace zorbel {
namespace {

// All six skills get the same value, so no stat stands out in the measured strike.
CreatureStats Stats() {
    CreatureStats stats;
    const char* keys[6] = {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"};
    for (const char* key : keys) stats.Set(key, "6");
    return stats;
}

void BM_AttemptStrike(benchmark::State& state) {
    // Swallows the rules' log lines on this thread until the function returns, so logging does not
    // count in the timing.
    ScopedRulesLogSink quiet([](std::string_view) {});
    BattleShared::CreateNewSessionRand(7);
    // Dereferenced without a check, so the text must stay valid for the parser when it is edited.
    const MoveData move = *ParseMoveText(
        "Name=Venom Fang\n"
        "Initial_Apply=APL_NOW(Fang,ENM)\n"
        "Applicator0|AlphaSegment=IntroTaunt\n"
        "Applicator0|BetaSegment=AttackQuickBash\n"
        "Fang|Effect=EFF_DEC_HP(med). EFF_DEC_ACC(low)\n"
        "Fang|ParticleColor=green\n"
        "Guard|Effect=EFF_DEC_IN_DMG(low). EFF_INC_DG(low). LENGTH(long)");
    GenericCombatant attacker;
    GenericCombatant defender;
    const CreatureStats stats = Stats();
    if (!attacker.Init(10, 0, stats, nullptr, "").ok() || !defender.Init(10, 1, stats, nullptr, "").ok()) return;
    // The defender holds two standing effects that every skill read walks.
    for (int i = 0; i < 2; ++i) {
        // The move's Initial_Apply names only Fang, so Guard is queued by hand, with the defender
        // as its own target.
        defender.QueueLastingEffect(move, "Guard", &defender, LastingEffect::lasting_effect_style::exist_but_dont_reapply,
                                    40, {}, 0, -1, "");
    }
    // Puts the queued effects in place before the first strike. The queue is then emptied, so it
    // starts the loop with nothing in it.
    defender.lasting_effects_added = defender.lasting_effects_to_add;
    defender.lasting_effects_to_add.clear();
    GenericCombatant* side[1] = {&attacker};
    // Only the first applicator is measured, and value() relies on the build having succeeded.
    Applicator applicator = std::move(
        GetApplicatorsFromMoveData(move, attacker, side, 0, ApplicatorBuild::begin_move).value().front());
    applicator.NoteSkills();

    for (auto _ : state) {
        BattleShared::AttemptStrike(applicator, attacker, defender, std::nullopt, {});
        // Restores the hit points and drops newly queued effects, so every strike meets the same
        // defender and the queue does not grow with the iteration count. Both resets are inside
        // the timed loop.
        defender.curr_hp = defender.start_hp;
        defender.lasting_effects_to_add.clear();
    }
    state.counters["strikes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The random source is shared state that outlives this function, so it is released here.
    BattleShared::session_rand.reset();
}
BENCHMARK(BM_AttemptStrike);

}  // namespace
}  // namespace zorbel
