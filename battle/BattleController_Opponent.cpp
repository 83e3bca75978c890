// The opponent's turn: the generated opponent's wait and choices (from the
// engine's random, never the session random), its usefulness filter, and the
// friend's move, checked before it is played.
#include "battle/Ally.h"
#include "battle/BattleController.h"
#include "battle/BattleText.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/MoveApplicators.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/LogError.h"
#include "framework/TranslationControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/PlayWithFriendsControl.h"

#include <algorithm>

namespace zorbel {
namespace {

using target = Applicator::apply_target;
using tag_type = SubEffect::type_;

// An empty slot, a card without a combatant and a dead combatant all count as not alive, so
// callers can pass a raw slot pointer without checking it first.
bool Alive(const Ally* fighter) { return fighter && fighter->generic_combatant && !fighter->generic_combatant->dead; }

// Being stunned bars a fighter from acting but not from being aimed at: the target checks below
// use Alive, the choice of who acts uses this.
bool CanAct(const Ally* fighter) { return Alive(fighter) && !fighter->generic_combatant->IsStunned(); }

bool AtOwnSide(target aim) { return aim == target::self || aim == target::ally || aim == target::all_allies; }

bool AtOpponents(target aim) { return aim == target::enemy || aim == target::all_enemies; }

// Lets the move filter see whether a heal would change anything: a fighter exactly at start_hp is
// not hurt.
bool Hurt(const Ally* fighter) {
    return fighter && fighter->generic_combatant &&
           fighter->generic_combatant->curr_hp != fighter->generic_combatant->start_hp;
}

// One slot picked uniformly from `slots`.
int32_t PickOne(const std::vector<int32_t>& slots) {
    // The upper bound is exclusive, so three slots give an index of 0 to 2. The list must not be
    // empty; the callers here test that before they draw.
    return slots[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(slots.size())))];
}

}  // namespace

// Display only. A missing object ends or skips the part that needs it, and the turn routine goes
// on regardless.
void BattleController::ShowEnemyPickingMove() {
    engine::GameObject* section = decision_section_obj.get();
    if (section == nullptr) return;
    section->SetActive(true);
    if (auto* animation = section->GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("ShowDecisionSection");
    }
    // The local player's own pick panels sit in the same section, so they are hidden before the
    // waiting panel is shown.
    for (auto* panel : {decision_section_pick_an_ally.get(), decision_section_pick_an_enemy.get(),
                        decision_section_pick_a_move.get()}) {
        if (panel) panel->SetActive(false);
    }
    engine::GameObject* waiting = decision_section_waiting_enemy.get();
    if (waiting == nullptr) return;
    waiting->SetActive(true);
    engine::GameObject* label = waiting->Find("Text");
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) {
        // The translation is looked up by the text that still holds the placeholder, so the name
        // has to go in afterwards.
        text->SetText(WithOpponentName(TranslatedArena("WAITING FOR OPPONENT_NAME")));
    }
}

// Runs as a coroutine started by StartTheirTurn. Against a friend it waits for the received move
// and hands it to TakeFriendMove; otherwise, also when there is no ArenaControl, it draws a
// fighter, then one of the moves that pass the filter, and begins it.
engine::Routine BattleController::EnemyTurnRoutine() {
    ShowEnemyPickingMove();
    const ArenaControl* arena = ArenaControl::Instance.get();
    if (arena && !arena->is_bot) {
        // Halted is part of the condition because a match that stops before a move arrives would
        // otherwise leave this routine waiting. The friends control is fetched again on each poll,
        // so it may be absent for a while.
        engine::WaitUntil arrived = engine::Until([] {
            const PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get();
            return Halted() || (friends && friends->move_received);
        });
        co_await arrived;
        if (!Halted()) TakeFriendMove();
        co_return;
    }

    // The usual wait is 2.5 to 4.5 seconds. About one turn in ten is stretched by a factor of 2 to
    // 3.5, which gives 5 to 15.75 seconds.
    float wait = engine::Random::Range(2.5f, 4.5f);
    if (engine::Random::value() < 0.1f) wait *= engine::Random::Range(2.0f, 3.5f);
    co_await engine::Wait(wait);
    // The match can stop during the wait, so this is tested again before the display or the battle
    // state is touched.
    if (Halted()) co_return;
    if (decision_section_obj) decision_section_obj->SetActive(false);

    std::vector<int32_t> ready;
    for (int32_t slot = 0; slot < static_cast<int32_t>(enemies.size()); ++slot) {
        if (CanAct(enemies[slot].get())) ready.push_back(slot);
    }
    if (ready.empty()) co_return;  // the end of the turn found one that can act; nothing changed since
    // The fighter is chosen before the moves are filtered, because the filter reads the acting
    // fighter from id_performing_move_.
    SelectedAllyToPerformMove(PickOne(ready));
    std::vector<int32_t> possible_moves_selection;
    for (int32_t slot = 0; slot < 4; ++slot) TryAddMoveToPossibleSelection(slot, possible_moves_selection);
    // If the filter rejects all four moves, move 0 is begun, so the turn still goes on. Slot 0 has
    // no cooldown or level condition in the checks here.
    BeginMove(possible_moves_selection.empty() ? 0 : PickOne(possible_moves_selection));
}

// Appends the move slot to the list if the acting fighter can use it and it would do something;
// otherwise the list stays as it is. The cheap tests come first, then a preview build is searched
// effect by effect.
void BattleController::TryAddMoveToPossibleSelection(int32_t id, std::vector<int32_t>& possible_moves_selection) {
    Ally* fighter = id_performing_move_ >= 0 && id_performing_move_ < static_cast<int32_t>(enemies.size())
                        ? enemies[id_performing_move_].get()
                        : nullptr;
    if (fighter == nullptr || !fighter->generic_combatant) return;
    const MoveData move = fighter->GetMoveDataById(id);
    if (!move) return;
    // A move that works on friendlies alone would have nobody to aim at once no friendly is alive.
    if (MoveOnlyAppliesToFriendlies(move, *fighter, id) && !AnyFriendliesAlive(*fighter)) return;
    // Slot 3 needs both the level and a finished cooldown, slot 2 just the cooldown.
    // CheckFriendMove holds a friend's move to the same limits, so the two must be changed
    // together.
    if (id == 3 && (fighter->fourth_move_cooldown_ != 0 || fighter->generic_combatant->level < kFourthMoveLevel)) return;
    if (id == 2 && fighter->third_move_cooldown_ != 0) return;

    // A preview build: the filter never draws from the session random.
    const auto side = SideOf(*fighter);
    auto built = GetApplicatorsFromMoveData(move, *fighter->generic_combatant, side, id, ApplicatorBuild::preview);
    if (!built) return;
    // One fitting effect is enough to set useful, while pure_heal starts true and is cleared by
    // the first effect that is not a heal for the own side. A move without effects leaves useful
    // false and is dropped.
    bool useful = false;
    bool pure_heal = true;
    bool heal_needed = false;
    const auto teammates_hurt = [&] {
        for (const auto& view : enemies) {
            // The acting fighter is skipped here; its own hp is looked at when the aim is self.
            if (view.get() != fighter && Hurt(view.get())) return true;
        }
        return false;
    };
    for (const Applicator& applicator : *built) {
        const target aim = applicator.apply_target_;
        for (const SubEffect& tag : BattleShared::SubEffectsOf(*move, applicator.effect_apply)) {
            if (AtOwnSide(aim) && KindOf(tag.type).helpful) useful = true;
            if (AtOpponents(aim) && BattleShared::IsNegativeEffect(tag, false)) useful = true;
            if (tag.type != tag_type::EFF_INC_HP || AtOpponents(aim)) {
                pure_heal = false;
            } else if (aim == target::self) {
                heal_needed = heal_needed || Hurt(fighter);
            } else if (aim != target::unknown) {
                // An earlier true is kept and spares the scan of the teammates. An unknown aim
                // reaches neither branch and so never shows a need.
                heal_needed = heal_needed || teammates_hurt();
            }
        }
    }
    // A move that just heals its user is dropped while the user is at start_hp: pure_heal is true
    // and heal_needed false. Add a negative effect on an enemy and pure_heal turns false, so the
    // move stays in.
    if (!useful || (pure_heal && !heal_needed)) return;
    possible_moves_selection.push_back(id);
}

// Draws a living target for the applicator that waits for one. The sides are named from this
// device, so the opponent's enemies are in allies. A teammate target may not be the acting fighter
// itself.
void BattleController::PickOpponentTarget() {
    const bool at_enemy = curr_state == state::opponent_pick_an_enemy_to_attack;
    std::vector<int32_t> slots;
    const auto& side = at_enemy ? allies : enemies;
    for (int32_t slot = 0; slot < static_cast<int32_t>(side.size()); ++slot) {
        if (Alive(side[slot].get()) && (at_enemy || slot != id_performing_move_)) slots.push_back(slot);
    }
    if (slots.empty()) {
        // No fighter to aim at: the applicator plays nothing.
        LogError("ERROR: no target for the opponent's move");
        // The erase compares against selecting_target_for, so it must come before that is cleared.
        // With the applicator gone, PickTargetsIfNecessary goes on with the remaining ones and
        // does not meet this one again.
        std::erase(applicators_to_apply, selecting_target_for);
        selecting_target_for = nullptr;
        curr_state = state::unknown;
        PickTargetsIfNecessary();
        return;
    }
    if (at_enemy) SelectedEnemyToAttack(PickOne(slots));
    else SelectedAllyToAffect(PickOne(slots));
}

// The targets were checked when the move was built (CheckFriendTargets).
void BattleController::PickFriendTarget() {
    const PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get();
    if (friends == nullptr || !selecting_target_for) return;
    // Targets are keyed by the applicator id written as text, and the value is one digit: the
    // entry "4" with value "2" sends applicator 4 to slot 2.
    const auto found = friends->move_targets.find(std::to_string(selecting_target_for->applicator_id));
    const int32_t slot = found == friends->move_targets.end() ? -1 : found->second[0] - '0';
    if (curr_state == state::opponent_pick_an_enemy_to_attack) SelectedEnemyToAttack(slot);
    else SelectedAllyToAffect(slot);
}

// Checks in two stages. Fighter and move index are tested before anything is selected, but the
// targets can be matched only after BuildMove, since they refer to the ids of the built
// applicators. A failure at either stage ends the match before targets are picked.
void BattleController::TakeFriendMove() {
    PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get();
    if (friends == nullptr) return;
    // Cleared at once so that the same message is not taken again when the next opponent turn
    // waits on this flag.
    friends->move_received = false;
    friend_move_expected = false;
    if (decision_section_obj) decision_section_obj->SetActive(false);
    const int32_t creature_id = friends->move_creature_id;
    const int32_t index = friends->move_index;
    if (auto unfit = CheckFriendMove(creature_id, index)) {
        EndOnDesync(*unfit);
        return;
    }
    SelectedAllyToPerformMove(creature_id);
    BuildMove(index);
    if (auto unfit = CheckFriendTargets(friends->move_targets)) {
        EndOnDesync(*unfit);
        return;
    }
    PickTargetsIfNecessary();
}

// Returns the reason why the move does not fit, or nothing if it does. The order matters: the
// range test guards the indexing, and Alive guards the reads from the combatant.
std::optional<std::string> BattleController::CheckFriendMove(int32_t creature_id, int32_t index) {
    if (creature_id < 0 || creature_id >= static_cast<int32_t>(enemies.size())) {
        return "creature_id " + std::to_string(creature_id) + " names no fighter";
    }
    const Ally* fighter = enemies[creature_id].get();
    if (!Alive(fighter)) return "creature_id " + std::to_string(creature_id) + " names a fallen fighter";
    if (fighter->generic_combatant->IsStunned()) return "creature_id " + std::to_string(creature_id) + " is stunned";
    if (index < 0 || index > 3) return "index " + std::to_string(index) + " names no move";
    if (index == 3 && fighter->generic_combatant->level < kFourthMoveLevel) return "the fourth move is locked";
    if (index == 3 && fighter->fourth_move_cooldown_ != 0) return "the fourth move is cooling down";
    if (index == 2 && fighter->third_move_cooldown_ != 0) return "the third move is cooling down";
    return std::nullopt;
}

// Only applicators aimed at a single enemy or a single ally need an entry; the others are passed
// over.
std::optional<std::string> BattleController::CheckFriendTargets(const std::map<std::string, std::string>& targets) const {
    for (const auto& applicator : applicators_to_apply) {
        const bool at_enemy = applicator->apply_target_ == target::enemy;
        if (!at_enemy && applicator->apply_target_ != target::ally) continue;
        const std::string key = std::to_string(applicator->applicator_id);
        const auto found = targets.find(key);
        if (found == targets.end()) return "no target for applicator " + key;
        const std::string& value = found->second;
        // Accepts exactly one character from 0 to 2, so "", "12" and "3" are refused.
        // PickFriendTarget relies on this when it reads the first character without a test.
        if (value.size() != 1 || value[0] < '0' || value[0] > '2') return "target \"" + value + "\" is no slot";
        const int32_t slot = value[0] - '0';
        // The friend's enemies are this device's allies, and the other way round.
        const auto& side = at_enemy ? allies : enemies;
        // The digit alone does not prove that the slot exists, as a side may hold fewer than three
        // fighters.
        if (slot >= static_cast<int32_t>(side.size()) || !Alive(side[slot].get())) {
            return "target " + value + " of applicator " + key + " is no living fighter";
        }
        if (!at_enemy && slot == id_performing_move_) return "the acting fighter cannot be its own teammate target";
    }
    return std::nullopt;
}

// The reason is logged before the Halted test, so a mismatch found after the match stopped still
// leaves a trace but does not end it a second time.
void BattleController::EndOnDesync(const std::string& reason) {
    LogError("ERROR: desync: " + reason);
    engine::Debug::LogError("desync: " + reason);
    if (Halted()) return;
    friend_move_expected = false;
    StopRoutine(enemy_routine);
    if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) {
        friends->move_received = false;
        friends->SendLeave();
    }
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->EndMatchOnDesync();
}

}  // namespace zorbel
