#include "battle/BattleController.h"

#include "battle/Ally.h"

namespace zorbel {

void BattleController::Reflect(engine::TypeBuilder<BattleController>& type) {
    type.Field("col_die_ally", &BattleController::col_die_ally)
        .Field("col_die_enemy", &BattleController::col_die_enemy)
        .Field("blood_splat_dec_hp", &BattleController::blood_splat_dec_hp)
        .Field("blood_splat_inc_hp", &BattleController::blood_splat_inc_hp)
        .Field("projectile_3d_template", &BattleController::projectile_3d_template)
        .Field("singular_particle_template_3d_", &BattleController::singular_particle_template_3d_)
        .Field("template_effect_indicator", &BattleController::template_effect_indicator)
        .Field("template_ouch_splat_3d", &BattleController::template_ouch_splat_3d)
        .Field("template_miss_splat_3d", &BattleController::template_miss_splat_3d)
        .Field("template_crit_splat_3d", &BattleController::template_crit_splat_3d);
}

// The battle flow gives these their meaning.
void BattleController::OnClickTarget(Ally*) {}
void BattleController::AttackAnimationApplyEffect() {}
void BattleController::AttackAnimationComplete() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BattleController);
