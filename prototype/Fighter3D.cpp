/*
 * Takes a fighter through one applicator of its move as a small state machine: intro, break,
 * attack. BeginAttackAnimation stores what the hit will need, hides the two own quads and builds
 * the copies that stand in for them. A fixed step then advances the clocks, fires due events,
 * poses the copies and may change phase. When the attack is over the copies go, the quads return,
 * and a callback asks for new targets or reports the end of the move.
 */
#include "prototype/Fighter3D.h"

#include "battle/BattleSharedView.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "prototype/Fighter3DInstance.h"
#include "prototype/SimulatorControl.h"

namespace zorbel {
namespace {

bool NamesASound(const std::string& name) { return !name.empty() && name != "None" && name != "none"; }

}  // namespace

void Fighter3D::Reflect(engine::TypeBuilder<Fighter3D>&) {}

void Fighter3D::Init(float size, bool scale_to_defender, std::shared_ptr<const FighterData> record,
                     std::shared_ptr<engine::Sprite> picture, const std::string& shiny) {
    scale = size;
    scale_attacker_to_defender_size = scale_to_defender;
    fighter_data = std::move(record);
    animal_img = std::move(picture);
    shiny_str = shiny;
    // Comes last because the view's Init is handed this fighter, whose fields must be set by then.
    // The result is null when the template is missing, so users of main_instance test it.
    main_instance = CreateInstance(*this);
}

Fighter3DInstance* Fighter3D::CreateInstance(Fighter3D& original) {
    const SimulatorControl* control = SimulatorControl::Instance.get();
    const auto& view_template = control ? control->template_fighter_3d_instance : nullptr;
    if (!view_template || view_template->root() == nullptr) {
        engine::Debug::LogError("the fighter view template is missing");
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(*view_template->root(), &original.gameObject());
    copy.transform().SetLocalPosition({0, 0, 0});
    copy.transform().SetLocalScale({1, 1, 1});
    copy.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    copy.SetActive(true);
    auto* instance = copy.GetComponent<Fighter3DInstance>();
    if (instance == nullptr) {
        engine::Debug::LogError("the fighter view template has no Fighter3DInstance");
        return nullptr;
    }
    instance->Init(original, original.shiny_str);
    return instance;
}

void Fighter3D::UpdateInView(bool in_view_now) {
    in_view = in_view_now;
    if (Fighter3DInstance* own = main_instance.get()) own->UpdateInView(in_view);
    for (const auto& clone : move_animation_clones) {
        if (Fighter3DInstance* copy = clone->attacker_clone.get()) copy->UpdateInView(in_view);
        if (Fighter3DInstance* copy = clone->defender_clone.get()) copy->UpdateInView(in_view);
    }
}

void Fighter3D::FlipGraphic(orientation dir) {
    curr_orientation = dir;
    if (Fighter3DInstance* own = main_instance.get())
        own->transform().SetLocalScale(dir == orientation::right ? glm::vec3(1, 1, 1) : glm::vec3(-1, 1, 1));
}

MoveAnimationClone2* Fighter3D::CreateMoveAnimationClone(bool create_defender) {
    // Without a defender the clone holds only the attacker's copy. The returned pointer is owned
    // by move_animation_clones and is good until EndApplicator clears that list.
    Fighter3D* defender = create_defender ? target.get() : nullptr;
    auto clone = std::make_unique<MoveAnimationClone2>(CreateInstance(*this), defender ? CreateInstance(*defender) : nullptr);
    clone->Init(scale_attacker_to_defender_size);
    move_animation_clones.push_back(std::move(clone));
    return move_animation_clones.back().get();
}

// Call it only while Playing() is false: copies from an unfinished applicator would stay in the
// list beside the new ones. The early return changes no state and runs no callback.
void Fighter3D::BeginAttackAnimation(const std::vector<Fighter3D*>& targets) {
    const FighterApplicator* applicator = move ? move->Applicator(curr_playing_applicator) : nullptr;
    if (applicator == nullptr || targets.empty() || targets.front() == nullptr) {
        engine::Debug::LogWarning("a fighter's move has no applicator " + std::to_string(curr_playing_applicator));
        return;
    }
    target = targets.front();
    const FighterEffect* effect = move->EffectOf(*applicator);
    has_effect_ = effect != nullptr;
    // A missing effect does not stop playback: the clips and events run and on_hit_enemy is still
    // called, but the hit brings no tint, particles or effect sound.
    if (!has_effect_) {
        engine::Debug::LogWarning("the move \"" + move->move_name + "\" applies the effect \"" + applicator->effect_apply +
                                  "\", which it does not describe: no particles");
    }

    curr_attack_bindings = applicator->attack_bindings ? applicator->attack_bindings : nullptr;
    curr_intro_extra_data = applicator->intro;
    curr_intro_bindings = applicator->intro_bindings;
    intro_T = break_after_intro_T = attack_T = 0;
    playing_break_after_intro = false;
    // Without an intro clip the attack starts at once and the break is passed over too, whatever
    // delay the intro entry gives.
    playing_intro_animation = curr_intro_bindings != nullptr;
    playing_attack_animation = !playing_intro_animation;

    if (Fighter3DInstance* own = main_instance.get()) own->gameObject().SetActive(false);
    if (Fighter3DInstance* theirs = target->main_instance.get()) theirs->gameObject().SetActive(false);
    CreateMoveAnimationClone(target.get() != this);
    if (applicator->caster_change_color) {
        for (const auto& clone : move_animation_clones) {
            if (Fighter3DInstance* copy = clone->attacker_clone.get())
                copy->ChangeColor(effect ? effect->particle_color : engine::Color::clear());
        }
    }
    if (NamesASound(applicator->intro_sfx)) {
        if (BattleSharedView* shared = BattleSharedView::Instance.get())
            shared->PlaySfxLimited("Intros/" + applicator->intro_sfx, 1);
    }

    applicator_style = applicator->applicator_style_;
    enemy_color_change = engine::Color(1, 0, 0, 1);
    next_animation_event = curr_attack_bindings && !curr_attack_bindings->events.empty() ? 0 : -1;
    particle_sfx = effect ? effect->particle_sfx : std::string();
    particle_emission_style = effect ? effect->particle_emission_style : std::string();
    particle_symbol = effect ? effect->particle_symbol : std::string();
    particle_color = effect ? effect->particle_color : engine::Color::clear();
}

// ---- Playback ----------------------------------------------------------------

void Fighter3D::FixedUpdate() {
    if (!Playing()) return;
    AdvanceClocks();
    if (in_view && curr_attack_bindings) {
        // The attack clip is applied during the intro and the break as well, held at its start.
        const float sampled_attack_T = playing_attack_animation ? attack_T : 0.0f;
        for (const auto& clone : move_animation_clones)
            clone->UpdateAnimation(intro_T, curr_intro_bindings.get(), sampled_attack_T, *curr_attack_bindings);
    }
    ChangePhase();
}

void Fighter3D::AdvanceClocks() {
    if (playing_intro_animation) {
        intro_T += kStep;
    } else if (playing_break_after_intro) {
        // No clip test is needed here, unlike in the attack phase: a break only follows an intro
        // that had a clip.
        if (IntroLoops()) intro_T += kStep;
        break_after_intro_T += kStep;
    } else if (playing_attack_animation) {
        if (curr_intro_bindings && IntroLoops()) intro_T += kStep;
        attack_T += kStep;
        // The clock moves first, so an event at time 0 fires on the first attack step, with
        // attack_T at 0.02.
        FireDueEvents();
    }
}

void Fighter3D::FireDueEvents() {
    // In list order: an event listed after a later one waits for it.
    while (next_animation_event != -1 && curr_attack_bindings) {
        const auto& events = curr_attack_bindings->events;
        const auto& event = events[static_cast<size_t>(next_animation_event)];
        // Events listed at 0.6 and then 0.2 both fire on the step that reaches 0.6.
        if (attack_T < event.time) break;
        // Moved on before firing, because the event can run a callback: if that begins another
        // applicator, its fresh index is not overwritten afterwards.
        next_animation_event = next_animation_event + 1 < static_cast<int32_t>(events.size()) ? next_animation_event + 1 : -1;
        FireEvent(event);
    }
}

bool Fighter3D::PlaySoundOnHit() const {
    using style = FighterApplicator::applicator_style;
    return applicator_style != style::apply_delay && applicator_style != style::apply_trap;
}

void Fighter3D::FireEvent(const CustomAnimationBindings::anm_event& event) {
    BattleSharedView* shared = BattleSharedView::Instance.get();
    // Handled before the null test below, since the hit has to reach on_hit_enemy even with no
    // shared view to play sounds. Unknown function names are ignored.
    if (event.functionName == "AttackAnimationApplyEffect") {
        AttackAnimationApplyEffect();
    } else if (shared == nullptr) {
        return;
    } else if (event.functionName == "SmackSfx") {
        if (PlaySoundOnHit()) shared->PlaySfxRandHitLimited();
    } else if (event.functionName == "SmackLightSfx") {
        if (PlaySoundOnHit()) shared->PlaySfxRandLightSmackLimited();
    } else if (event.functionName == "Whoosh") {
        shared->PlaySfxRandWhooshLimited();
    }
}

void Fighter3D::ChangePhase() {
    const float intro_length = curr_intro_bindings ? curr_intro_bindings->maxDuration : 0.0f;
    if (playing_intro_animation) {
        if (intro_T >= intro_length) {
            // A looping intro keeps its overshoot: a length of 0.51 is passed at 0.52 and the loop
            // goes on from 0.01. One that does not loop is parked at kHeldIntroTime, whatever its
            // length.
            intro_T = IntroLoops() ? intro_T - intro_length : kHeldIntroTime;
            playing_intro_animation = false;
            playing_break_after_intro = true;
        }
    } else if (playing_break_after_intro) {
        if (IntroLoops() && intro_T >= intro_length) intro_T -= intro_length;
        // The break takes at least one step, even with no delay; a delay of 0.05 takes three, as
        // the clock reads 0.02, 0.04, 0.06.
        if (break_after_intro_T >= IntroDelay()) {
            playing_break_after_intro = false;
            playing_attack_animation = true;
        }
    } else if (playing_attack_animation) {
        if (curr_intro_bindings && IntroLoops() && intro_T >= intro_length) intro_T -= intro_length;
        // The curves alone decide the end: with a length of 0.51 the attack stops at 0.52 and an
        // event at 0.6 does not fire. Without an attack clip it ends on its first step.
        if (!curr_attack_bindings || attack_T >= curr_attack_bindings->maxDuration) EndApplicator();
    }
}

void Fighter3D::EndApplicator() {
    playing_attack_animation = false;
    for (const auto& clone : move_animation_clones) clone->DestroyCopies();
    move_animation_clones.clear();
    if (Fighter3DInstance* own = main_instance.get()) own->gameObject().SetActive(true);
    if (Fighter3D* theirs = target.get()) {
        if (Fighter3DInstance* quad = theirs->main_instance.get()) quad->gameObject().SetActive(true);
    }
    // With two applicators, index 0 becomes 1 and new targets are asked for; then 1 becomes 2 and
    // the move is complete. The index is not set back here.
    ++curr_playing_applicator;
    const bool more = move && curr_playing_applicator < static_cast<int32_t>(move->initial_apply.size());
    // The callback may start the next applicator at once.
    const auto& next = more ? on_needs_new_targets : on_all_attacks_complete;
    if (next) {
        // Runs a copy, because the callback may assign a new function to this member and so
        // destroy the one in progress.
        auto call = next;
        call();
    }
}

void Fighter3D::AttackAnimationApplyEffect() {
    BattleSharedView* shared = BattleSharedView::Instance.get();
    if (has_effect_) {
        for (const auto& clone : move_animation_clones) {
            engine::GameObject* attach = nullptr;
            if (Fighter3DInstance* defender = clone->defender_clone.get()) {
                defender->ChangeColor(enemy_color_change);
                attach = &defender->gameObject();
            } else if (target.get() == this) {
                // A self-targeted move has no defender copy, so its particles go on the attacker's
                // copy, without the tint.
                if (Fighter3DInstance* attacker = clone->attacker_clone.get()) attach = &attacker->gameObject();
            }
            // The tint above is applied even out of view; only the particles are held back.
            if (attach == nullptr || shared == nullptr || !in_view) continue;
            shared->CreateParticlesLimited(attach, false, shared->GetParticleSymbolByName(particle_symbol), particle_color,
                                           shared->GetParticleEmissionStyleByName(particle_emission_style),
                                           BattleSharedView::particle_render_style::quads);
        }
        if (!particle_sfx.empty() && shared) shared->PlaySfxLimited(particle_sfx, 1);
    }
    // Runs with or without an effect and whatever in_view says, so the outcome of a hit does not
    // depend on what is drawn.
    if (on_hit_enemy) {
        auto call = on_hit_enemy;
        call();
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::Fighter3D);
