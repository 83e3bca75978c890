// Playing a move: one applicator at a time, each with its clone sets of the
// acting fighter and of everyone it reaches, the camera's turn, the intro and
// attack clips, the strikes at the clip's hit moment, reflections, and the
// end of the applicator's animation.
#include "battle/Ally.h"
#include "battle/Battle3DController.h"
#include "battle/BattleController.h"
#include "battle/BillboardCreature.h"
#include "battle/Projectile3D.h"
#include "battle/TempAudioControl.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"

namespace zorbel {
namespace {

using target = Applicator::apply_target;

// A missing view or one without rules counts as not alive, so it is never picked for a strike on a
// whole side.
bool Alive(const Ally* fighter) { return fighter && fighter->generic_combatant && !fighter->generic_combatant->dead; }

// Sets the value the shadow moves towards: 0 when a figure is copied, and 1 when
// AttackAnimationComplete restores the original.
void SetShadowLerp(engine::GameObject* figure, float amount) {
    if (auto* billboard = figure ? figure->GetComponent<BillboardCreature>() : nullptr) {
        billboard->shadow_amount_lerp_to_ = amount;
    }
}

// Puts the marker back to its neutral pose, so that what one clip left behind does not carry into
// the next. The quaternion 1, 0, 0, 0 is the identity, as glm takes w first.
void RestMarker(engine::GameObject* figure) {
    engine::GameObject* marker = figure ? figure->Find("relative_to_position_marker") : nullptr;
    if (marker == nullptr) return;
    marker->transform().SetLocalScale({1, 1, 1});
    marker->transform().SetLocalPosition({0, 0, 0});
    marker->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* group = marker->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

// Gives null when the window control, the window or the named child is missing.
engine::GameObject* StageSnap(const char* name) {
    WindowControl* windows = WindowControl::Instance.get();
    engine::GameObject* stage = windows ? windows->GetWindow("Battle - 3D Elements").get() : nullptr;
    return stage ? stage->Find(std::string("WorldCanvas/") + name) : nullptr;
}

}  // namespace

void BattleController::Update() {
    if (!move_animation_playing) return;
    for (MoveAnimationClone& clone : move_animation_clones) clone.UpdateAnimation();
}

// Delayed and trap applicators get a suffix: an effect named Burn becomes BurnTimeup or
// BurnActivated, and stays Burn in the other styles.
std::string BattleController::DisplayedEffectName(const Applicator& applicator) {
    switch (applicator.applicator_style_) {
        case Applicator::applicator_style::apply_delay: return applicator.effect_apply + "Timeup";
        case Applicator::applicator_style::apply_trap: return applicator.effect_apply + "Activated";
        default: return applicator.effect_apply;
    }
}

// Prepares everything the routine reads: the current applicator, the animation template and one
// clone set per target. The routine is started last, when all of it is in place.
void BattleController::PlayNextApplicator(const std::shared_ptr<Applicator>& applicator) {
    applicator->played_animation = true;
    // Must come before the template is built, because GetColorFromUpcomingParticle reads
    // curr_applicator.
    curr_applicator = applicator;
    const MoveText& move = *applicator->move_data;
    const int32_t id = applicator->applicator_id;
    const std::string* name = move.Find("Name");
    // Only the applicator at the front of the list carries the move's name. The others get an
    // empty string, for which no notice is shown.
    const bool first = !applicators_to_apply.empty() && applicators_to_apply.front() == applicator;
    currently_playing_move_animation.emplace(
        first && name ? *name : std::string(), GetAlphaSegmentFromMove(move, id), GetBetaSegmentFromMove(move, id),
        CasterShouldChangeColor(move, id) ? GetColorFromUpcomingParticle() : engine::Color::clear(),
        GetAlphaSoundFromMove(move, id), applicator->effect_apply);

    Ally* attacker = GenericCombatantToAlly(applicator->attacker_);
    move_animation_clones.clear();
    // Without a view for the attacker there are no clone sets; the applicator then moves no camera
    // and strikes nobody, but still runs to its end.
    if (attacker) {
        // Each target gets a set of its own with its own copy of the attacker, so three living
        // enemies make three sets.
        const auto add = [&](Ally* defender) { move_animation_clones.push_back(CreateMoveAnimationClone(*attacker, defender)); };
        // Leaves out the dead and the attacker itself, so a move on all allies or on everyone does
        // not reach its caster.
        const auto add_living = [&](const std::vector<engine::Ref<Ally>>& side) {
            for (const auto& view : side) {
                if (view.get() != attacker && Alive(view.get())) add(view.get());
            }
        };
        switch (applicator->apply_target_) {
            case target::unknown: engine::Debug::Log("UNKNOWN"); break;
            // A null defender marks a set without a defender; AttackAnimationApplyEffect makes the
            // attacker the receiver instead.
            case target::self: add(nullptr); break;
            case target::enemy:
            case target::ally:
                if (Ally* chosen = GenericCombatantToAlly(applicator->selected_target_)) add(chosen);
                break;
            case target::all_enemies: add_living(attacker->generic_combatant->team_id == 0 ? enemies : allies); break;
            case target::all_allies: add_living(attacker->is_enemy ? enemies : allies); break;
            case target::everyone:
                // The host's fighters are struck first on both devices.
                add_living(HostSideIsLocal() ? allies : enemies);
                add_living(HostSideIsLocal() ? enemies : allies);
                break;
        }
    }
    // Runs once per applicator, even when no view was found, so attacker_ must be set. The clones
    // are already built by now.
    applicator->attacker_->SpringTrapsOnMoved();
    hub_step_ = StartRoutine(PlayAnimationDelayedRoutine());
}

// Copies the figures of both fighters, hides the originals and adds hidden projectiles.
// AttackAnimationComplete undoes this, so whatever is created or hidden here needs its counterpart
// there.
MoveAnimationClone BattleController::CreateMoveAnimationClone(Ally& attacker, Ally* defender) {
    Battle3DController* stage = Battle3DController::Instance.get();
    const auto copy = [&](Ally& view) -> engine::GameObject* {
        // The tags have to leave before the figure is instantiated, or the copy could carry them
        // along.
        DeleteEffectTabsImmediate(view.effect_indicators_parent.get());
        engine::GameObject* figure = view.model_3d_og.get();
        if (figure == nullptr) return nullptr;
        engine::GameObject& clone = engine::Instantiate(*figure, figure->parent());
        if (stage) {
            stage->CreateShadow(clone);
            stage->sortElements.push_back(&clone);
        }
        // The clone shares the parent of the figure, so equal local values put it exactly where
        // the original stands.
        clone.transform().SetLocalScale(figure->transform().localScale());
        clone.transform().SetLocalRotation(figure->transform().localRotation());
        clone.transform().SetLocalPosition(figure->transform().localPosition());
        // Recorded with the view so that the restore step can take it out again by the same
        // reference.
        view.model_3d_clones.push_back(&clone);
        view.HideOriginal();
        SetShadowLerp(figure, 0);
        SetShadowLerp(&clone, 0);
        return &clone;
    };
    engine::GameObject* attacker_clone = copy(attacker);
    engine::GameObject* defender_clone = defender ? copy(*defender) : nullptr;
    std::vector<engine::Ref<engine::GameObject>> projectiles;
    // Makes four projectiles for each set. The template is tested in the loop condition, so
    // without one the list stays empty.
    for (int i = 0; i < 4 && projectile_3d_template && projectile_3d_template->root(); ++i) {
        engine::GameObject& projectile =
            engine::Instantiate(*projectile_3d_template->root(), stage ? stage->sortFolder.get() : nullptr);
        projectile.transform().SetLocalPosition({0, 0, 0});
        projectile.transform().SetLocalScale({1, 1, 1});
        projectile.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        projectile.SetActive(false);
        if (stage) stage->sortElements.push_back(&projectile);
        projectiles.push_back(&projectile);
    }
    // Destroys the tags parked by DeleteEffectTabsImmediate, again from a copy of the child list.
    if (destroy_immediate_fix) {
        const std::vector<engine::GameObject*> parked = destroy_immediate_fix->children();
        for (engine::GameObject* tag : parked) engine::Destroy(*tag);
    }
    // A fighter without a figure is drawn by its card alone; the card stands in for the clone.
    return MoveAnimationClone(attacker_clone ? *attacker_clone : attacker.gameObject(), defender_clone, projectiles,
                              attacker.gameObject(), defender ? &defender->gameObject() : nullptr);
}

// Needs curr_applicator and currently_playing_move_animation to be set, as the routine
// dereferences both.
void BattleController::PlayAnimationDelayed() { hub_step_ = StartRoutine(PlayAnimationDelayedRoutine()); }

// Runs in stages: camera, move name, intro, then attack. With an attack clip the routine ends once
// the clip plays, and the clip's events finish the move; without one it strikes and completes by
// itself.
engine::Routine BattleController::PlayAnimationDelayedRoutine() {
    // Raised first, because Update, the strike and the completion all do nothing while it is
    // false.
    move_animation_playing = true;
    Battle3DController* stage = Battle3DController::Instance.get();
    // A copy, so the routine keeps its own values across the waits even if the member is filled
    // again.
    const MoveAnimationTemplate animation = *currently_playing_move_animation;
    const target aim = curr_applicator->apply_target_;
    // A move that reaches nobody moves no camera.
    engine::GameObject* followed = move_animation_clones.empty() ? nullptr : move_animation_clones.front().attacker_clone_3d.get();
    Ally* attacker = GenericCombatantToAlly(curr_applicator->attacker_);
    if (stage && followed) {
        const auto projectile_range = stage->GetProjectileAngleRange(attacker ? &attacker->gameObject() : nullptr);
        const auto default_range = Battle3DController::default_range;
        switch (aim) {
            case target::self: stage->ZoomInOnObject(followed, default_range, 0.6f); break;
            // The close view needs a clip that allows it and a random draw of at least 0.5;
            // otherwise the wider projectile range is used.
            case target::enemy:
                if (Battle3DController::AllowTightFollow(animation.beta_segment ? &*animation.beta_segment : nullptr) &&
                    engine::Random::value() >= 0.5f) {
                    stage->ZoomInOnObject(followed, default_range, 0.6f);
                } else {
                    stage->ZoomInOnObject(followed, projectile_range, 0.63f);
                }
                break;
            case target::all_enemies:
            case target::everyone:
                stage->ZoomInOnObject(followed, projectile_range, 0.63f);
                // With many targets the camera turns to the attacker and then stops following it.
                // The position is saved first, since it cannot be read once zoom_on_obj is null.
                if (stage->zoom_on_obj) stage->zoom_on_obj_prev_pos = stage->zoom_on_obj->transform().position();
                stage->zoom_on_obj = nullptr;
                break;
            case target::ally:
            case target::all_allies:
                // The camera goes to a fixed point for the whole side, chosen by whose turn it is,
                // rather than to a fighter.
                stage->ZoomInOnObject(StageSnap(opponents_turn ? "all_enemies_snap" : "all_allies_snap"), default_range,
                                      0.65f);
                break;
            case target::unknown: break;
        }
    }
    // Both camera movements must end before the name and the clips start. Without a stage there is
    // nothing to wait for.
    while (stage && (stage->quick_rotate_animation.animation_playing || stage->zoom_animated.animation_playing)) {
        co_await engine::NextFrame();
    }
    if (Halted()) co_return;
    if (!animation.move_name.empty()) ShowNotifMoveName(animation.move_name);
    engine::Color tint = GetColorFromUpcomingParticle();
    // Clear means that the move names no colour, so the projectiles glow in opaque white instead
    // of vanishing.
    if (tint == engine::Color::clear()) tint = engine::Color(1, 1, 1, 1);
    for (MoveAnimationClone& clone : move_animation_clones) {
        for (auto& projectile : clone.projectile_clones_3d) {
            auto* shown = projectile ? projectile->GetComponent<Projectile3D>() : nullptr;
            if (shown && shown->glow) shown->glow->color = tint;
        }
    }
    co_await engine::Wait(0.5f);
    if (Halted()) co_return;
    if (animation.alpha_segment) {
        if (!animation.alpha_sound.empty()) {
            if (TempAudioControl* audio = TempAudioControl::Instance.get()) audio->PlaySfx(animation.alpha_sound, 1);
        }
        if (engine::Animation* intro = hypothetical_intro_animation.get()) {
            intro->Stop();
            intro->Play(animation.alpha_segment->animation_name);
        }
        if (animation.attacker_color != engine::Color::clear()) {
            for (MoveAnimationClone& clone : move_animation_clones) {
                engine::GameObject* copy = clone.attacker_clone_3d.get();
                if (auto* figure = copy ? copy->GetComponent<BillboardCreature>() : nullptr) {
                    figure->ChangeColor(animation.attacker_color);
                }
            }
        }
        // The delay belongs to the intro and is kept even when there is no animation object to
        // play it.
        co_await engine::Wait(animation.alpha_segment->delay_until_attack);
        if (Halted()) co_return;
    }
    if (animation.beta_segment && hypothetical_attack_animation) {
        // Lets OnAttackClipEnded finish the move if the clip's own event does not come.
        attack_completion_pending_ = true;
        hypothetical_attack_animation->Stop();
        if (hypothetical_attack_animation->Play(animation.beta_segment->animation_name)) co_return;
        // A clip the pack lacks plays like a move without an attack animation.
        attack_completion_pending_ = false;
    }
    AttackAnimationApplyEffect();
    co_await engine::Wait(1.5f);
    AttackAnimationComplete();
}

// Strikes once for each clone set, in the order PlayNextApplicator built them. A set whose caster
// or receiver has no view or no rules is skipped.
void BattleController::AttackAnimationApplyEffect() {
    // Clip events outside a move (a clip played on its own) strike nobody.
    if (!move_animation_playing || !curr_applicator || Halted()) return;
    // The camera lets go of its object at the moment of the hit.
    if (Battle3DController* stage = Battle3DController::Instance.get()) stage->zoom_on_obj = nullptr;
    const bool on_self = curr_applicator->apply_target_ == target::self;
    // A reflection inserts into applicators_to_apply; curr_applicator keeps this one alive meanwhile.
    const std::shared_ptr<Applicator> applicator = curr_applicator;
    for (const MoveAnimationClone& clone : move_animation_clones) {
        Ally* caster = clone.attacker_og_ ? clone.attacker_og_->GetComponent<Ally>() : nullptr;
        engine::GameObject* receiving = on_self ? clone.attacker_og_.get() : clone.defender_og_.get();
        Ally* receiver = receiving ? receiving->GetComponent<Ally>() : nullptr;
        if (caster == nullptr || receiver == nullptr || !caster->generic_combatant || !receiver->generic_combatant) continue;
        // The skills are noted once, before the first strike that has both fighters. With three
        // targets the second and third find the flag already cleared.
        if (applicator->note_skills_when_appropriate) {
            applicator->NoteSkills();
            applicator->note_skills_when_appropriate = false;
        }
        BattleShared::AttemptStrike(*applicator, *caster->generic_combatant, *receiver->generic_combatant,
                                    GetNoobBonus(caster), [this](Applicator reflected) { OnReflected(reflected); });
    }
}

// Goes in at the front, ahead of the applicators already in the list. This can happen in the
// middle of the strike loop, which walks the clone sets and not this list.
void BattleController::OnReflected(const Applicator& applicator_clone) {
    applicators_to_apply.insert(applicators_to_apply.begin(), std::make_shared<Applicator>(applicator_clone));
}

// Serves clips without a completion event. If the event did come, AttackAnimationComplete has
// lowered both flags and this returns.
void BattleController::OnAttackClipEnded(const std::string& clip) {
    if (!attack_completion_pending_ || !move_animation_playing) return;
    engine::Debug::LogWarning("the attack clip " + clip + " ended without AnimationComplete");
    AttackAnimationComplete();
}

// Puts the scene back in order: clips stopped, camera out, shared figures at rest, originals shown
// and clones destroyed. Only then does the follow-up routine start.
void BattleController::AttackAnimationComplete() {
    // Once per applicator: the clip's event, or the clip's end when the event is missing.
    if (!move_animation_playing) return;
    attack_completion_pending_ = false;
    if (hypothetical_attack_animation) hypothetical_attack_animation->Stop();
    if (hypothetical_intro_animation) hypothetical_intro_animation->Stop();
    move_animation_playing = false;
    Battle3DController* stage = Battle3DController::Instance.get();
    // The camera was moved only for a move that had clone sets, so only then does it need to
    // return.
    if (stage && !move_animation_clones.empty()) stage->ZoomBackOut();

    if (hypothetical_ally) hypothetical_ally->transform().SetLocalPosition(hypothetical_ally_start_pos);
    if (hypothetical_enemy) hypothetical_enemy->transform().SetLocalPosition(hypothetical_enemy_start_pos);
    for (auto* figure : {hypothetical_ally.get(), hypothetical_enemy.get(), hypothetical_ally_intros.get()}) RestMarker(figure);
    for (auto& projectile : hypothetical_ally_projectiles) {
        if (!projectile) continue;
        RestMarker(projectile.get());
        // The projectiles return to the ally's start position, not to one of their own.
        projectile->transform().SetLocalPosition(hypothetical_ally_start_pos);
        projectile->SetActive(false);
    }

    // The attacker is part of each set, so its original is restored once per set, while each of
    // its copies is removed separately.
    const auto restore = [](engine::GameObject* fighter, engine::Ref<engine::GameObject>& copy) {
        Ally* view = fighter ? fighter->GetComponent<Ally>() : nullptr;
        if (view == nullptr) return;
        view->ShowOriginal();
        view->ResetOverlay();
        SetShadowLerp(view->model_3d_og.get(), 1);
        // A fighter without a figure has its own card in the place of the copy, and that card must
        // not be destroyed.
        if (copy && copy.get() != fighter) {
            // The search compares with copy, so it has to run while copy still refers to the
            // clone.
            std::erase(view->model_3d_clones, copy);
            engine::Destroy(copy);
        }
    };
    for (MoveAnimationClone& clone : move_animation_clones) {
        restore(clone.attacker_og_.get(), clone.attacker_clone_3d);
        restore(clone.defender_og_.get(), clone.defender_clone_3d);
        for (auto& projectile : clone.projectile_clones_3d) {
            if (projectile) engine::Destroy(projectile);
        }
    }
    move_animation_clones.clear();
    hub_step_ = StartRoutine(AfterAttackAnimationComplete());
}

// Waits for the zoom started by ZoomBackOut to end, so that the next animation does not start
// while the camera is moving.
engine::Routine BattleController::AfterAttackAnimationComplete() {
    co_await engine::EndOfFrame();
    for (Battle3DController* stage = Battle3DController::Instance.get(); stage && stage->zoom_animated.animation_playing;) {
        co_await engine::NextFrame();
    }
    PlayMoreAnimationsIfNecessary();
}

// Gives nullopt, meaning no bonus value, without a caster view or an ArenaControl. The sum covers
// the allies on this device whichever side the caster is on, and counts the dead too: levels 3, 4
// and 5 give 12.
std::optional<float> BattleController::GetNoobBonus(const Ally* caster) const {
    const ArenaControl* arena = ArenaControl::Instance.get();
    if (caster == nullptr || arena == nullptr) return std::nullopt;
    int32_t level_sum = 0;
    for (const auto& view : allies) {
        if (view && view->generic_combatant) level_sum += view->generic_combatant->level;
    }
    return zorbel::GetNoobBonus(arena->is_bot, caster->is_enemy, level_sum);
}

// Only a friends match asks the lobby who hosts, and there a missing lobby counts as not being the
// host. In other matches the local side takes the host's place.
bool BattleController::HostSideIsLocal() {
    const ArenaControl* arena = ArenaControl::Instance.get();
    const LobbyControl* lobby = LobbyControl::Instance.get();
    return arena == nullptr || !arena->playing_against_friends || (lobby && lobby->is_host);
}

}  // namespace zorbel
