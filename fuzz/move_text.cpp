// Move texts arrive from the content host and from a friend's device: the
// parsers and everything the battle does with a parsed move must survive any
// bytes, without recursion on the input's length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "battle/rules/BattleHandOver.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/MoveApplicators.h"
#include "battle/rules/MoveText.h"
#include "battle/rules/RulesLog.h"

// Feeds the same bytes in twice: as the four moves of a creature put through the hand-over check,
// and straight into the parsers. What parses is then built, struck with and carried through the
// lasting effects. An early return means the input was refused, which is fine; a trap means a rule
// was broken.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorbel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScopedRulesLogSink quiet([](std::string_view) {});

    CreatureStats stats;
    for (const char* key : {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck", "level"}) stats.Set(key, "5");
    for (const char* key : {"Move0", "Move1", "Move2", "Move3"}) stats.Set(key, std::string(text));
    // Kept for later: once the check has accepted this text, a failed build below is an error and
    // no longer a refusal.
    const bool accepted = CheckCreatureForBattle(stats).ok();

    ParseTagList(text);
    ParseApplicatorList(text);
    auto move = ParseMoveText(text);
    if (!move) return 0;

    // The seed is the input's length, so a failing input can be run again with the same seed.
    BattleShared::CreateNewSessionRand(static_cast<int32_t>(size));
    GenericCombatant fighters[2];
    for (int32_t team = 0; team < 2; ++team) {
        if (!fighters[team].Init(3, team, stats, nullptr, team == 0 ? "golden" : "").ok()) return 0;
    }
    GenericCombatant* side[1] = {&fighters[0]};
    // The remainder keeps this argument within 0 to 3: an input of 10 bytes gives 2.
    auto applicators = GetApplicatorsFromMoveData(*move, fighters[0], side, static_cast<int32_t>(size % 4),
                                                  ApplicatorBuild::begin_move);
    // Whatever the hand-over check accepts must build.
    if (accepted && !applicators) __builtin_trap();
    if (!applicators) return 0;
    for (Applicator& applicator : *applicators) {
        applicator.NoteSkills();
        // The targets include the striker itself, so each applicator also lands on its own side.
        for (GenericCombatant& target : fighters) {
            BattleShared::AttemptStrike(applicator, fighters[0], target, 0.5f, {});
        }
    }
    for (GenericCombatant& fighter : fighters) {
        // Effects that the strikes queued are put in force by hand here, so that the steps below
        // have something to work on.
        for (auto& effect : fighter.lasting_effects_to_add) fighter.lasting_effects_added.push_back(effect);
        fighter.lasting_effects_to_add.clear();
        fighter.SpringTrapsOnMoved();
        fighter.AdvanceAllRepeatEffects();
        // Iterates over a copy, because the calls below are handed the fighter and may change its
        // list, which would invalidate the loop's iterators.
        const auto in_force = fighter.lasting_effects_added;
        for (const auto& effect : in_force) {
            // The guard stops an effect that keeps asking to be reapplied from hanging the run.
            for (int guard = 0; guard < 3 && effect->NeedsToReapply(); ++guard) effect->ReApply(fighter, std::nullopt);
            if (effect->TrapSprungVisualMustBeShown()) effect->ShowTrapSprungVisual(fighter);
            if (effect->TrapMustBeApplied()) effect->ApplyAsTrap(fighter, std::nullopt);
        }
    }
    BattleShared::session_rand.reset();
    return 0;
}
