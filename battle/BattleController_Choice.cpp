// The player's choice on the decision section: which fighter acts, which of
// its moves (with the refusals of the move buttons), and the target walk that
// both sides' moves go through before they play.
#include "battle/Ally.h"
#include "battle/BattleController.h"
#include "battle/BattleText.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/MoveApplicators.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/PlayWithFriendsControl.h"

namespace zorbel {
namespace {

using target = Applicator::apply_target;

// Only shows a popup and changes no battle state, so after a refusal the same choice stays open.
// Header and body are handed in untranslated and looked up here.
void Refuse(const std::string& header, const std::string& body) {
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena(header), TranslatedArena(body), PopupController::popup_color::lt_grey, nullptr,
                              "OKAY");
    }
}

// With restart false the clip is played without a stop first; the callers that pass false have
// just stopped the object's clip themselves.
void PlayClip(engine::GameObject* object, const char* clip, bool restart = true) {
    auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr;
    if (animation == nullptr) return;
    if (restart) animation->Stop();
    animation->Play(clip);
}

void StopClip(engine::GameObject& object) {
    if (auto* animation = object.GetComponent<engine::Animation>()) animation->Stop();
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Adds a CanvasGroup the first time an object is faded, so scene objects need not carry one
// beforehand.
void SetAlpha(engine::GameObject& object, float alpha) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = &object.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}

// A missing view or one without a rules state counts as not alive, so callers may use the
// fighter's generic_combatant once this returned true.
bool Alive(const Ally* fighter) { return fighter && fighter->generic_combatant && !fighter->generic_combatant->dead; }

engine::GameObject* ArrowLower() {
    WindowControl* windows = WindowControl::Instance.get();
    engine::GameObject* usernames = windows ? windows->GetWindow("Arena - Usernames").get() : nullptr;
    return usernames ? usernames->Find("Arrow Lower") : nullptr;
}

}  // namespace

// Null when the id lies outside the acting side, for example while the side's list is still empty,
// so every caller has to test the result.
Ally* BattleController::ActingFighter() {
    auto& side = ActingSide();
    if (id_performing_move_ < 0 || id_performing_move_ >= static_cast<int32_t>(side.size())) return nullptr;
    return side[id_performing_move_].get();
}

// The side is taken from the fighter itself and not from whose turn it is. The pointers do not own
// anything, and a slot without a view stays null, so position in the array still equals ally_id.
std::array<GenericCombatant*, 3> BattleController::SideOf(const Ally& fighter) const {
    std::array<GenericCombatant*, 3> side{};
    const auto& views = fighter.is_enemy ? enemies : allies;
    for (size_t slot = 0; slot < side.size() && slot < views.size(); ++slot) {
        if (views[slot]) side[slot] = views[slot]->generic_combatant.get();
    }
    return side;
}

bool BattleController::MoveOnlyAppliesToFriendlies(const MoveData& move_data, Ally& attacker, int32_t move_index) const {
    const auto side = SideOf(attacker);
    return zorbel::MoveOnlyAppliesToFriendlies(move_data, *attacker.generic_combatant, side, move_index);
}

bool BattleController::AnyFriendliesAlive(Ally& attacker) const {
    const auto side = SideOf(attacker);
    return zorbel::AnyFriendliesAlive(*attacker.generic_combatant, side);
}

// The move buttons work only while the move panel shows: a targetless move
// keeps the state at you_pick_a_move while it plays, with the panel hidden.
bool BattleController::ChoosingMove() const {
    return curr_state == state::you_pick_a_move && decision_section_pick_a_move &&
           decision_section_pick_a_move->activeInHierarchy();
}

// Where a selection clip may be running, callers stop it before this, since a clip that animates
// scale or alpha would write over the values set here.
void BattleController::SetLook(Ally& fighter, float scale, float alpha) {
    fighter.transform().SetLocalScale(glm::vec3(scale));
    SetAlpha(fighter.gameObject(), alpha);
}

// The move panel hides the player's fighters while it is open, so every way out of the panel has
// to call this with true, as ClickMoveButton and PressCancelMove do.
void BattleController::ShowPlayerSide(bool shown) {
    for (auto& view : allies) {
        if (view) view->gameObject().SetActive(shown);
    }
    SetActive(ArrowLower(), shown);
}

// Exactly one of the two pick panels ends up visible, with the text on that panel's own label. The
// move and waiting panels are switched off, which also makes ChoosingMove false.
void BattleController::ShowDecisionSection(const std::string& text, bool pick_ally_or_enemy) {
    engine::GameObject* section = decision_section_obj.get();
    if (section == nullptr) return;
    section->SetActive(true);
    PlayClip(section, "ShowDecisionSection");
    SetActive(decision_section_pick_an_ally.get(), pick_ally_or_enemy);
    SetActive(decision_section_pick_an_enemy.get(), !pick_ally_or_enemy);
    if (engine::Text* label = (pick_ally_or_enemy ? pick_an_animal_text : pick_an_enemy_text).get()) label->SetText(text);
    SetActive(decision_section_pick_a_move.get(), false);
    SetActive(decision_section_waiting_enemy.get(), false);
}

// Also the target of the Go Back button, so it has to undo the dimming that
// SelectedAllyToPerformMove left: living fighters that can act return to full alpha here.
void BattleController::ShowPickWhoToGo() {
    ShowDecisionSection(TranslatedArena("Pick one of your animals to go"), true);
    curr_state = state::you_pick_an_ally_to_go;
    for (auto& view : enemies) {
        if (Alive(view.get())) SetLook(*view, mini_scale, reduced_alpha);
    }
    for (auto& view : allies) {
        Ally* fighter = view.get();
        if (fighter == nullptr) continue;
        // The stop comes before the alive test, so a fighter that died while its selection clip
        // ran does not keep playing it.
        StopClip(fighter->gameObject());
        if (!Alive(fighter)) continue;
        // Stunned fighters stay on screen but dimmed and without the clip; a tap on one is
        // answered with a popup in OnClickTarget.
        if (fighter->generic_combatant->IsStunned()) {
            SetLook(*fighter, mini_scale, reduced_alpha);
        } else {
            PlayClip(&fighter->gameObject(), "AllySelect", false);
            SetAlpha(fighter->gameObject(), 1);
        }
    }
}

// One handler serves all fighters, and curr_state decides what a tap means. Dead fighters and taps
// in any state not listed, such as the opponent's picking states, are ignored without a popup.
void BattleController::OnClickTarget(Ally* clicked) {
    if (Halted() || clicked == nullptr || !Alive(clicked)) return;
    switch (curr_state) {
        case state::you_pick_an_ally_to_go:
            if (clicked->is_enemy) return;
            if (clicked->generic_combatant->IsStunned()) {
                Refuse("Stunned", "This creature is stunned, and cannot go!");
            } else {
                SelectedAllyToPerformMove(clicked->ally_id);
            }
            return;
        case state::you_pick_an_enemy_to_attack:
            if (clicked->is_enemy) SelectedEnemyToAttack(clicked->ally_id);
            return;
        case state::you_pick_an_ally_to_affect:
            // The acting fighter cannot be its own target for a move that affects an ally;
            // ShowSelectTarget shows it at reduced alpha for the same reason.
            if (!clicked->is_enemy && clicked->ally_id != id_performing_move_) SelectedAllyToAffect(clicked->ally_id);
            return;
        default: return;
    }
}

void BattleController::SelectedAllyToPerformMove(int32_t ally_id) {
    // On the opponent's turn only the id and the state advance; looks and panels are left alone.
    if (curr_state == state::opponent_pick_an_ally_to_go) {
        id_performing_move_ = ally_id;
        curr_state = state::opponent_pick_a_move;
        return;
    }
    if (curr_state != state::you_pick_an_ally_to_go) return;
    // First every living ally is dimmed, then the chosen one is enlarged. The other order would
    // dim the chosen one again. Dead allies keep the look they have.
    for (auto& view : allies) {
        if (!Alive(view.get())) continue;
        StopClip(view->gameObject());
        SetLook(*view, mini_scale, reduced_alpha);
    }
    if (ally_id >= 0 && ally_id < static_cast<int32_t>(allies.size()) && allies[ally_id]) {
        SetLook(*allies[ally_id], 1.1f, 1);
    }
    // Has to be set before ShowPickAMove, which finds the fighter whose moves it lists through
    // ActingFighter.
    id_performing_move_ = ally_id;
    ShowPickAMove();
    curr_state = state::you_pick_a_move;
}

void BattleController::ShowPickAMove() {
    Ally* fighter = ActingFighter();
    engine::GameObject* section = decision_section_obj.get();
    engine::GameObject* panel = decision_section_pick_a_move.get();
    if (fighter == nullptr || section == nullptr || panel == nullptr) return;
    section->SetActive(true);
    PlayClip(section, "ShowDecisionSection");
    SetActive(decision_section_pick_an_ally.get(), false);
    SetActive(decision_section_pick_an_enemy.get(), false);
    SetActive(decision_section_waiting_enemy.get(), false);
    panel->SetActive(true);
    if (engine::Text* label = pick_one_of_Xs_moves.get()) {
        // The name comes from outside: its tags must not reach the label's markup.
        label->SetText(WithAnimalName(TranslatedArena("Pick a move for ANIMAL_NAME"),
                                      "<b>" + engine::EscapeRichText(fighter->animal_name) + "</b>"));
    }
    const std::array<engine::Text*, 4> names = {move1_text.get(), move2_text.get(), move3_text.get(), move4_text.get()};
    for (int32_t slot = 0; slot < 4; ++slot) {
        const MoveData move = fighter->GetMoveDataById(slot);
        const std::string* name = move ? move->Find("Name") : nullptr;
        // A slot without a move or name gets an empty label, otherwise the name from the fighter
        // shown before would remain.
        if (names[slot]) names[slot]->SetText(name ? *name : std::string());
    }
    const auto button = [&](int32_t slot) { return panel->Find("Move" + std::to_string(slot + 1)); };
    // The first two moves have no rest and no level rule, so their buttons are always shown as
    // available.
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (engine::GameObject* move_button = button(slot)) {
            PlayClip(move_button, "MoveSelect");
            SetMoveIcons(*move_button, fighter->GetMoveDataById(slot), *fighter, slot);
        }
    }
    // Shared by the third and fourth buttons. The rest is the number of turns left and full is its
    // starting value, so the fill shrinks as the rest runs down: 2 of 3 left gives about 0.67, and
    // 0 hides the mark and restores full alpha.
    const auto show_rest = [&](engine::GameObject& move_button, const char* mark, int32_t rest, int32_t full) {
        StopClip(move_button);
        engine::GameObject* cooldown = move_button.Find(mark);
        if (rest != 0) {
            SetAlpha(move_button, reduced_alpha);
            SetActive(cooldown, true);
            engine::GameObject* fill = cooldown ? cooldown->Find("fill") : nullptr;
            if (auto* image = fill ? fill->GetComponent<engine::Image>() : nullptr) {
                // Both values are cast because integer division would give 0 for every rest below
                // the full one.
                image->fillAmount = static_cast<float>(rest) / static_cast<float>(full);
            }
        } else {
            PlayClip(&move_button, "MoveSelect");
            SetAlpha(move_button, 1);
            SetActive(cooldown, false);
        }
    };
    if (engine::GameObject* third = button(2)) {
        show_rest(*third, "cooldown3", fighter->third_move_cooldown_, kThirdMoveRest);
        SetMoveIcons(*third, fighter->GetMoveDataById(2), *fighter, 2);
    }
    if (engine::GameObject* fourth = button(3)) {
        // Level 10 itself already unlocks the move. Below it the lock is shown and the cooldown
        // mark hidden, so that the two marks never overlap; ClickMoveButton enforces the same
        // limit.
        if (fighter->generic_combatant->level >= kFourthMoveLevel) {
            show_rest(*fourth, "cooldown4", fighter->fourth_move_cooldown_, kFourthMoveRest);
            SetActive(fourth->Find("locked"), false);
        } else {
            StopClip(*fourth);
            SetAlpha(*fourth, reduced_alpha);
            SetActive(fourth->Find("locked"), true);
            SetActive(fourth->Find("cooldown4"), false);
        }
        SetMoveIcons(*fourth, fighter->GetMoveDataById(3), *fighter, 3);
    }
    ShowPlayerSide(false);
    engine::GameObject* back = panel->Find("Back Button/Text");
    if (auto* text = back ? back->GetComponent<engine::Text>() : nullptr) text->SetText(Translated("Go Back"));
}

// Icons come from a preview build: it never draws from the session random.
void BattleController::SetMoveIcons(engine::GameObject& button, const MoveData& move_data, Ally& attacker,
                                    int32_t move_index) {
    if (!move_data || !attacker.generic_combatant) return;
    const auto side = SideOf(attacker);
    // The applicators built here serve only to choose icons and are dropped at the end; the ones
    // that are played come from BuildMove.
    auto built = GetApplicatorsFromMoveData(move_data, *attacker.generic_combatant, side, move_index,
                                            ApplicatorBuild::preview);
    if (!built || built->empty()) return;
    const auto icon_of = [&](const Applicator& applicator) {
        const auto symbol = GetParticleSymbolFromMove(*move_data, DisplayedEffectName(applicator), true);
        return BattleSharedView::LoadSymbolSprite("Overlay", symbol.name);
    };
    const auto show = [&](const char* child, bool shown, const Applicator* applicator) {
        engine::GameObject* icon = button.Find(child);
        if (icon == nullptr) return;
        icon->SetActive(shown);
        if (auto* image = icon->GetComponent<engine::Image>(); image && applicator) image->sprite = icon_of(*applicator);
    };
    // The button has one centred choice, Icon, or the pair Icon2 and Icon3. A move with three
    // applicators shows just its first two, and both branches set all three children because the
    // button is reused for other fighters.
    if (built->size() >= 2) {
        show("Icon", false, nullptr);
        show("Icon2", true, &(*built)[0]);
        show("Icon3", true, &(*built)[1]);
    } else {
        show("Icon", true, &(*built)[0]);
        show("Icon2", false, nullptr);
        show("Icon3", false, nullptr);
    }
}

// The buttons stay tappable when dimmed, so the rules are checked again here. Each refusal returns
// before anything changes, leaving the panel open for another pick.
void BattleController::ClickMoveButton(int32_t index) {
    if (Halted() || !ChoosingMove() || index < 0 || index > 3) return;
    Ally* fighter = ActingFighter();
    if (fighter == nullptr || !fighter->generic_combatant) return;
    const MoveData move = fighter->GetMoveDataById(index);
    if (MoveOnlyAppliesToFriendlies(move, *fighter, index) && !AnyFriendliesAlive(*fighter)) {
        Refuse("Unavailable", "You cannot use this move, since all your allies are dead!");
        return;
    }
    if (index == 3 && fighter->fourth_move_cooldown_ != 0) {
        Refuse("Cooldown", "You must let this attack cool down");
        return;
    }
    if (index == 3 && fighter->generic_combatant->level < kFourthMoveLevel) {
        Refuse("Locked", "Your creature must be at least Level 10");
        return;
    }
    if (index == 2 && fighter->third_move_cooldown_ != 0) {
        Refuse("Cooldown", "You must let this attack cool down");
        return;
    }
    // The fighters were hidden by ShowPickAMove and must be visible again before BeginMove, since
    // the target walk may ask for a tap on one of them.
    ShowPlayerSide(true);
    BeginMove(index);
}

// Works only until a move is accepted: nothing has been built and no cooldown set by then, so
// going back needs only the display and the state.
void BattleController::PressCancelMove() {
    if (Halted() || !ChoosingMove()) return;
    ShowPlayerSide(true);
    ShowPickWhoToGo();
}

// False means there is no acting fighter and nothing was changed. Otherwise the old applicators
// and any pending target choice are discarded, so no target from an earlier move can carry over.
bool BattleController::BuildMove(int32_t index) {
    Ally* fighter = ActingFighter();
    if (fighter == nullptr || !fighter->generic_combatant) return false;
    // Kept for the end of the target walk, which reads it to set the cooldown and to tell the
    // friend which move was chosen.
    recently_clicked_move_index = index;
    const auto side = SideOf(*fighter);
    auto built = GetApplicatorsFromMoveData(fighter->GetMoveDataById(index), *fighter->generic_combatant, side, index,
                                            ApplicatorBuild::begin_move);
    applicators_to_apply.clear();
    selecting_target_for = nullptr;
    if (!built) {
        // Every creature's moves were checked at the hand-over, so this is not expected.
        LogError("ERROR: move not built: " + built.error().message);
        return true;
    }
    // Each applicator is shared, so a target written through selecting_target_for is seen by the
    // same entry in this list.
    for (Applicator& applicator : *built) applicators_to_apply.push_back(std::make_shared<Applicator>(std::move(applicator)));
    return true;
}

void BattleController::BeginMove(int32_t index) {
    if (BuildMove(index)) PickTargetsIfNecessary();
}

// Runs again after each choice and stops at the first applicator that still lacks a target. With
// applicators enemy, untargeted, ally, the first run asks for the enemy, the second skips two
// entries and asks for the ally, and the third finds none open and starts the animations.
void BattleController::PickTargetsIfNecessary() {
    if (Halted()) return;
    for (const auto& applicator : applicators_to_apply) {
        // Only these two kinds need a choice. One whose target is already set is skipped too,
        // which is what lets the walk move forward.
        const bool chosen = applicator->apply_target_ == target::enemy || applicator->apply_target_ == target::ally;
        if (!chosen || applicator->selected_target_ != nullptr) continue;
        selecting_target_for = applicator;
        const bool at_enemy = applicator->apply_target_ == target::enemy;
        if (!opponents_turn) {
            curr_state = at_enemy ? state::you_pick_an_enemy_to_attack : state::you_pick_an_ally_to_affect;
            ShowSelectTarget(at_enemy ? pick_target_type::pick_enemy : pick_target_type::pick_ally);
            return;
        }
        curr_state = at_enemy ? state::opponent_pick_an_enemy_to_attack : state::opponent_pick_an_ally_to_affect;
        const ArenaControl* arena = ArenaControl::Instance.get();
        // Without an arena the opponent is treated as generated, matching the test below that
        // sends a move only when an arena exists and is not a bot's.
        if (arena == nullptr || arena->is_bot) PickOpponentTarget();
        else PickFriendTarget();
        return;
    }

    // Reached only when every target is set, so the rest starts once the move is certain. Indices
    // count from 0: 2 is the third move with a rest of 3, 3 is the fourth with a rest of 5.
    if (Ally* fighter = ActingFighter()) {
        if (recently_clicked_move_index == 3) fighter->fourth_move_cooldown_ = kFourthMoveRest;
        if (recently_clicked_move_index == 2) fighter->third_move_cooldown_ = kThirdMoveRest;
    }
    const ArenaControl* arena = ArenaControl::Instance.get();
    if (!opponents_turn && arena && !arena->is_bot) {
        std::map<std::string, std::string> targets;
        // Keys are positions in the applicator list and values are slots, for example "0" to "2"
        // for the first applicator aimed at slot 2. The slot alone does not name a side, and
        // positions without a target view are left out.
        for (size_t position = 0; position < applicators_to_apply.size(); ++position) {
            const Ally* chosen = GenericCombatantToAlly(applicators_to_apply[position]->selected_target_);
            if (chosen) targets[std::to_string(position)] = std::to_string(chosen->ally_id);
        }
        if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) {
            friends->SendMove(id_performing_move_, recently_clicked_move_index, targets);
        }
        // Set before the animations start, because the friend's answer may arrive while this move
        // is still playing here.
        friend_move_expected = true;
    }
    StartAnimations();
}

void BattleController::ShowSelectTarget(pick_target_type target_type) {
    Ally* acting = ActingFighter();
    // The name is escaped before it is put into either prompt, so markup inside it is shown as
    // plain text.
    const std::string name = acting ? engine::EscapeRichText(acting->animal_name) : std::string();
    if (target_type == pick_target_type::pick_ally) {
        ShowDecisionSection("Pick an ally for " + name + " to affect", true);
        for (auto& view : enemies) {
            if (view) SetLook(*view, mini_scale, reduced_alpha);
        }
        for (auto& view : allies) {
            Ally* fighter = view.get();
            if (fighter == nullptr) continue;
            StopClip(fighter->gameObject());
            if (fighter == acting) {
                SetLook(*fighter, 1, reduced_alpha);
            } else if (Alive(fighter)) {
                // Stunned allies are offered as well, since being affected does not require being
                // able to act.
                SetAlpha(fighter->gameObject(), 1);
                PlayClip(&fighter->gameObject(), "AllySelect", false);
            }
        }
        return;
    }
    ShowDecisionSection(WithAnimalName(TranslatedArena("Pick an enemy for ANIMAL_NAME to attack"), name), false);
    for (auto& view : allies) {
        if (!view) continue;
        StopClip(view->gameObject());
        SetLook(*view, mini_scale, reduced_alpha);
    }
    for (auto& view : enemies) {
        Ally* fighter = view.get();
        if (fighter == nullptr) continue;
        StopClip(fighter->gameObject());
        if (!Alive(fighter)) continue;
        SetAlpha(fighter->gameObject(), 1);
        PlayClip(&fighter->gameObject(), "AllySelect", false);
    }
}

// Enemy and ally are meant from the acting side: on the opponent's turn its enemies are the
// player's allies list, and the next method mirrors this.
void BattleController::SelectedEnemyToAttack(int32_t click_id) { TargetChosen(opponents_turn ? allies : enemies, click_id); }

void BattleController::SelectedAllyToAffect(int32_t click_id) { TargetChosen(opponents_turn ? enemies : allies, click_id); }

// An id out of range, an empty slot or no open choice is ignored and leaves the walk waiting where
// it was.
void BattleController::TargetChosen(const std::vector<engine::Ref<Ally>>& side, int32_t click_id) {
    if (click_id < 0 || click_id >= static_cast<int32_t>(side.size()) || !side[click_id] || !selecting_target_for) return;
    ResetAllPlayers();
    if (!opponents_turn && decision_section_obj) decision_section_obj->SetActive(false);
    // The target must be stored before the walk resumes, or it would stop at the same applicator
    // again. Clearing the open choice and the state first keeps a late tap from changing a target
    // already chosen.
    selecting_target_for->selected_target_ = side[click_id]->generic_combatant.get();
    selecting_target_for = nullptr;
    curr_state = state::unknown;
    PickTargetsIfNecessary();
}

// Removes the dimming and selection clips of both sides after a choice, and the clips are stopped
// first so they do not disturb the restored look.
void BattleController::ResetAllPlayers() {
    for (auto* side : {&enemies, &allies}) {
        for (auto& view : *side) {
            if (!view) continue;
            StopClip(view->gameObject());
            SetLook(*view, 1, 1);
        }
    }
}

}  // namespace zorbel
