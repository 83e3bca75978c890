#pragma once
// A crowd fighter's view: its own camera-facing quad, and the player of one
// move applicator at a time. An applicator plays an optional intro clip, a
// pause, then the attack clip with its timed events (the effect landing, hit
// and whoosh sounds); meanwhile the fighter's and the target's own quads are
// hidden and copies of both play the clips. The clocks and events run on
// fixed steps whether or not the fighter is in view, so what the crowd does
// never depends on the camera; only the drawing work stops out of view.
#include "battle/MoveAnimationDefines.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "prototype/FighterData.h"
#include "prototype/MoveAnimationClone2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {

class Fighter3DInstance;

class Fighter3D : public engine::Component {
    ENGINE_COMPONENT(Fighter3D, engine::Component)

public:
    enum class orientation { left = 0, right = 1 };

    static constexpr float kStep = 0.02f;
    // Where a non-looping intro is held once it has played: one second in.
    static constexpr float kHeldIntroTime = 1.0f;

    engine::Ref<Fighter3DInstance> main_instance;
    std::vector<std::unique_ptr<MoveAnimationClone2>> move_animation_clones;
    bool in_view = false;
    float scale = 0;
    bool scale_attacker_to_defender_size = false;
    std::shared_ptr<engine::Sprite> animal_img;
    std::string shiny_str;
    std::shared_ptr<const FighterData> fighter_data;
    std::shared_ptr<const CustomAnimationBindings> curr_attack_bindings;
    std::optional<MoveIntro> curr_intro_extra_data;
    std::shared_ptr<const CustomAnimationBindings> curr_intro_bindings;
    bool playing_intro_animation = false, playing_break_after_intro = false, playing_attack_animation = false;
    float intro_T = 0, break_after_intro_T = 0, attack_T = 0;
    std::function<void()> on_hit_enemy, on_needs_new_targets, on_all_attacks_complete;
    engine::Ref<Fighter3D> target;
    FighterApplicator::applicator_style applicator_style = FighterApplicator::applicator_style::unknown;
    engine::Color enemy_color_change = engine::Color::clear();
    std::string particle_sfx, particle_emission_style, particle_symbol;
    engine::Color particle_color = engine::Color::clear();
    int32_t next_animation_event = -1;
    // Set by the brain; owned by the team's record.
    const FighterMove* move = nullptr;
    int32_t curr_playing_applicator = 0;
    float animation_speed = 0;
    orientation curr_orientation = orientation::left;

    void Init(float scale, bool scale_attacker_to_defender_size, std::shared_ptr<const FighterData> fighter_data,
              std::shared_ptr<engine::Sprite> animal_img, const std::string& shiny_str);
    // A quad showing `original`, parented under its object.
    static Fighter3DInstance* CreateInstance(Fighter3D& original);
    void UpdateInView(bool in_view);
    void FlipGraphic(orientation dir);
    // Plays the applicator at curr_playing_applicator of `move` on the first view of the list.
    void BeginAttackAnimation(const std::vector<Fighter3D*>& targets);
    MoveAnimationClone2* CreateMoveAnimationClone(bool create_defender);
    void AttackAnimationApplyEffect();

    bool Playing() const { return playing_intro_animation || playing_break_after_intro || playing_attack_animation; }

    static void Reflect(engine::TypeBuilder<Fighter3D>& type);

protected:
    void FixedUpdate() override;

private:
    void AdvanceClocks();
    void FireDueEvents();
    void FireEvent(const CustomAnimationBindings::anm_event& event);
    void ChangePhase();
    void EndApplicator();
    // An intro without a catalogue entry neither loops nor pauses.
    bool IntroLoops() const { return curr_intro_extra_data && curr_intro_extra_data->looping; }
    float IntroDelay() const { return curr_intro_extra_data ? curr_intro_extra_data->delay_until_attack : 0.0f; }
    bool PlaySoundOnHit() const;

    // Whether the playing applicator's effect exists in its move.
    bool has_effect_ = false;
};

}  // namespace zorbel
