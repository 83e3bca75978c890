#pragma once
// The battle of one match; lives on the window "Battle - CONTROLLER" while a
// battle exists. The arena's battle routine binds its Instance. The battle
// flow drives it; what the fighter views, the 3D stage and the move clones
// read of it is declared here: the fighter lists, the editor's templates and
// colours, and the reference figures of the two animation windows.
#include "battle/BattleSharedView.h"
#include "battle/MoveAnimationDefines.h"
#include "battle/rules/Applicator.h"
#include "battle/rules/MoveText.h"
#include "engine/animation/Animation.h"
#include "engine/assets/AssetTypes.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {

class Ally;

class BattleController : public engine::Component {
    ENGINE_COMPONENT(BattleController, engine::Component)

public:
    static inline thread_local engine::Ref<BattleController> Instance;

    // The player's side and the opponent's side, slots 0..2; a view's index is its ally_id.
    std::vector<engine::Ref<Ally>> allies;
    std::vector<engine::Ref<Ally>> enemies;
    // Set once the player's three stand in the battle area, where the layout places them.
    bool allies_are_dumped_into_battle_arena = false;

    // Editor values.
    engine::Color col_die_ally = engine::Color(0.35f, 0.35f, 0.35f, 1);
    engine::Color col_die_enemy = engine::Color(0.35f, 0.35f, 0.35f, 1);
    engine::Color blood_splat_dec_hp = engine::Color(0.8f, 0.05f, 0.05f, 1);
    engine::Color blood_splat_inc_hp = engine::Color(0.1f, 0.7f, 0.2f, 1);
    std::shared_ptr<const engine::ObjectTemplate> projectile_3d_template;
    std::shared_ptr<const engine::ObjectTemplate> singular_particle_template_3d_;
    std::shared_ptr<const engine::ObjectTemplate> template_effect_indicator;
    std::shared_ptr<const engine::ObjectTemplate> template_ouch_splat_3d;
    std::shared_ptr<const engine::ObjectTemplate> template_miss_splat_3d;
    std::shared_ptr<const engine::ObjectTemplate> template_crit_splat_3d;

    // The move animation: the two reference animations and their figures,
    // which the move clones copy onto the stage while a move plays.
    bool move_animation_playing = false;
    engine::Ref<engine::Animation> hypothetical_attack_animation;
    engine::Ref<engine::Animation> hypothetical_intro_animation;
    engine::Ref<engine::GameObject> hypothetical_ally;
    engine::Ref<engine::GameObject> hypothetical_enemy;
    engine::Ref<engine::GameObject> hypothetical_ally_intros;
    std::vector<engine::Ref<engine::GameObject>> hypothetical_ally_projectiles;
    glm::vec3 hypothetical_ally_start_pos{0};
    glm::vec3 hypothetical_enemy_start_pos{0};
    // The applicator being played; shared, so a view that keeps it never dangles.
    std::shared_ptr<Applicator> curr_applicator;

    // A tap on a fighter card; the battle flow decides what it means.
    void OnClickTarget(Ally* clicked);
    // The attack clip's two events: the strikes, and the end of the applicator's animation.
    void AttackAnimationApplyEffect();
    void AttackAnimationComplete();

    // The move's presentation keys resolved against the shared catalogues
    // (BattleSharedView), each with its logged fallback.
    static std::optional<MoveIntro> GetAlphaSegmentFromMove(const MoveText& move_data, int32_t applicator_id);
    static std::optional<AttackAnimationDefine> GetBetaSegmentFromMove(const MoveText& move_data, int32_t applicator_id);
    static engine::Color GetParticleColorFromMove(const MoveText& move_data, const std::string& effect_name, bool first_loop);
    static BattleSharedView::particle_symbol GetParticleSymbolFromMove(const MoveText& move_data, const std::string& effect_name,
                                                     bool first_loop);
    static std::shared_ptr<const engine::ObjectTemplate> GetParticleEmissionStyleFromMove(const MoveText& move_data,
                                                                                          const std::string& effect_name,
                                                                                          bool first_loop);
    static std::string GetParticleSoundFromMove(const MoveText& move_data, const std::string& effect_name, bool first_loop);

    static void Reflect(engine::TypeBuilder<BattleController>& type);
};

}  // namespace zorbel
