// The turn loop: the two turn starters, the step hub that starts the one
// successor of every finished step, and the end-of-turn pass.
#include "battle/Ally.h"
#include "battle/BattleController.h"
#include "battle/BattleText.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/core/Log.h"
#include "framework/TranslationControl.h"
#include "multiplayer/ArenaControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// Every card that exists, the local side's slots 0..2 first.
template <class F>
void ForEachFighter(const std::vector<engine::Ref<Ally>>& allies, const std::vector<engine::Ref<Ally>>& enemies, F&& visit) {
    // Walks the two lists through pointers so that neither is copied. Dead fighters are visited
    // too; a visitor that cares must test the flag itself.
    for (const auto* side : {&allies, &enemies}) {
        for (const auto& view : *side) {
            if (Ally* fighter = view.get(); fighter && fighter->generic_combatant) visit(*fighter);
        }
    }
}

// False for a side without cards as well as for one whose living fighters are all stunned; the end
// of the turn then skips that side's choice.
bool AnyCanAct(const std::vector<engine::Ref<Ally>>& side) {
    return std::any_of(side.begin(), side.end(), [](const engine::Ref<Ally>& view) {
        const Ally* fighter = view.get();
        return fighter && fighter->generic_combatant && !fighter->generic_combatant->dead &&
               !fighter->generic_combatant->IsStunned();
    });
}

// Empty slots count as dead, so a side with one card has fallen as soon as that one dies.
bool AllDead(const std::vector<engine::Ref<Ally>>& side) {
    return std::all_of(side.begin(), side.end(), [](const engine::Ref<Ally>& view) {
        const Ally* fighter = view.get();
        return fighter == nullptr || !fighter->generic_combatant || fighter->generic_combatant->dead;
    });
}

}  // namespace

void BattleController::StartYourTurn() {
    opponents_turn = false;
    ShowPickWhoToGo();
}

// The state is set before the routine starts, and a routine left from an earlier turn is stopped
// so that two of them cannot choose at once.
void BattleController::StartTheirTurn() {
    opponents_turn = true;
    curr_state = state::opponent_pick_an_ally_to_go;
    StopRoutine(enemy_routine);
    enemy_routine = StartRoutine(EnemyTurnRoutine());
}

// The turn flag is read before the reset, so hiding the section depends on whose turn it was on
// entry. On the opponent's turn the section has been hidden already by the opponent's own code.
void BattleController::StartAnimations() {
    const bool players_turn = !opponents_turn;
    ResetAllPlayers();
    if (players_turn && decision_section_obj) decision_section_obj->SetActive(false);
    PlayMoreAnimationsIfNecessary();
}

// Asks all fighters what is still due, then starts exactly one step in a fixed order of priority.
// If a new effect and a trap are both due, the effect is shown first and the trap is left for a
// later pass through here.
void BattleController::PlayMoreAnimationsIfNecessary() {
    if (Halted()) return;
    bool new_effects = false, traps_due = false, sprung_visuals = false, replays = false;
    ForEachFighter(allies, enemies, [&](Ally& fighter) {
        CheckIfNeedsToShowNewEffects(*fighter.generic_combatant, new_effects);
        CheckIfTrapsMustBeApplied(fighter, traps_due);
        CheckIfTrapSprungVisualsMustBeShown(fighter, sprung_visuals);
        CheckIfAnyExistingEffectAnimationsToPlay(fighter, replays);
    });
    if (new_effects) {
        hub_step_ = StartRoutine(ShowNewEffectsAppliedToPlayers());
    } else if (traps_due) {
        hub_step_ = StartRoutine(ApplyAllTrapsSequentially());
    } else if (sprung_visuals) {
        hub_step_ = StartRoutine(ShowTrapsSprungVisuals());
    } else if (auto next = std::find_if(applicators_to_apply.begin(), applicators_to_apply.end(),
                                        [](const auto& applicator) { return !applicator->played_animation; });
               next != applicators_to_apply.end()) {
        // Takes the first unplayed applicator, so they play in list order. Its played_animation
        // flag must be set by the time the hub runs again, or the same one would be found once
        // more.
        PlayNextApplicator(*next);
    } else if (replays) {
        hub_step_ = StartRoutine(ApplyExistingEffectAnimations());
    } else {
        // Reached only when nothing is left to show or apply, which is what ends the turn.
        ProceedToNextTurn();
    }
}

void BattleController::ProceedToNextTurn() { hub_step_ = StartRoutine(ProceedToNextTurnRoutine()); }

// Looks for fighters at zero hp whose dead flag is not set yet, so those who fell in earlier turns
// do not count again.
bool BattleController::DidSomeoneDie() const {
    bool fallen = false;
    ForEachFighter(allies, enemies, [&](Ally& fighter) {
        fallen = fallen || (!fighter.generic_combatant->dead && fighter.generic_combatant->curr_hp == 0);
    });
    return fallen;
}

// Uses the same test as DidSomeoneDie; keep the two alike, or the longer pause and the falls would
// no longer go together.
void BattleController::MakeDie() {
    ForEachFighter(allies, enemies, [](Ally& fighter) {
        if (!fighter.generic_combatant->dead && fighter.generic_combatant->curr_hp == 0) fighter.Die();
    });
}

// Ends a turn: cooldowns and repeat effects advance, the fallen die, and then either the match
// gets its result or the other side is up. Halted is tested after the waits because the match can
// stop while the routine is suspended.
engine::Routine BattleController::ProceedToNextTurnRoutine() {
    // Both sides advance at the end of each turn, not just the side that moved. All cooldowns are
    // done before the first repeat effect advances.
    ForEachFighter(allies, enemies, [](Ally& fighter) { fighter.DecreaseCooldowns(); });
    ForEachFighter(allies, enemies, [](Ally& fighter) {
        fighter.generic_combatant->AdvanceAllRepeatEffects();
        fighter.RelabelEffectIndicators();
    });
    if (DidSomeoneDie()) {
        // With a death the pause is 0.75 + 1.5 = 2.25 seconds around the fall, against 0.5 seconds
        // without one.
        co_await engine::Wait(0.75f);
        MakeDie();
        co_await engine::Wait(1.5f);
    } else {
        co_await engine::Wait(0.5f);
    }
    if (Halted()) co_return;

    const bool players_fell = AllDead(allies);
    const bool opponents_fell = AllDead(enemies);
    if (players_fell || opponents_fell) {
        // Both sides can fall in the same turn, so the tie is tested first; otherwise it would be
        // reported as a loss.
        const auto [result, text] = players_fell && opponents_fell ? std::pair(match_result_::tie, "TIE GAME!")
                                    : players_fell                  ? std::pair(match_result_::loss, "YOU LOSE!")
                                                                    : std::pair(match_result_::win, "YOU WIN!");
        ShowNotifSlow(TranslatedArena(text));
        match_result = result;
        if (ArenaControl* arena = ArenaControl::Instance.get()) arena->ShowRoundOver(2.75f);
        // No further step is started here, so the turn loop stops with the result.
        co_return;
    }

    ++total_turns;
    engine::Debug::Log("total_turns=" + std::to_string(total_turns));
    if (curr_turn == player_turn::yours) {
        curr_turn = player_turn::theirs;
        ShowNotifFast(WithOpponentName(TranslatedArena("OPPONENT_NAME'S TURN!")));
    } else {
        curr_turn = player_turn::yours;
        ShowNotifFast(TranslatedArena("YOUR TURN!"));
    }
    co_await engine::Wait(1.25f);
    if (Halted()) co_return;

    const bool theirs = curr_turn == player_turn::theirs;
    if (theirs && AnyCanAct(enemies)) {
        StartTheirTurn();
        co_return;
    }
    if (!theirs && AnyCanAct(allies)) {
        StartYourTurn();
        co_return;
    }
    // A side whose every living fighter is stunned makes no choice; its turn is counted all the same.
    // In a friends match the friend sends nothing for a skipped turn of theirs, and may move next after one of ours.
    friend_move_expected = !theirs && ArenaControl::Instance && !ArenaControl::Instance->is_bot;
    ShowNotifSlow(TranslatedArena(theirs ? "All their animals are stunned!" : "All your animals are stunned!"));
    co_await engine::Wait(1.25f);
    if (Halted()) co_return;
    // Goes back through the hub rather than straight to the next turn, so whatever is due is still
    // played. With nothing due, the hub ends this turn too and the other side is up.
    PlayMoreAnimationsIfNecessary();
}

}  // namespace zorbel
