/*
 * Passes the attack clips' timed events on: the two battle events go to BattleController, the
 * sound events to BattleSharedView. Each handler looks its receiver up at the moment of the call
 * and does nothing when there is none.
 */
#include "battle/AttackAnimationCommands.h"

#include "battle/BattleController.h"
#include "battle/BattleSharedView.h"

namespace zorbel {
namespace {

// Countdowns and traps land later: their attack clip only whooshes.
bool HitSoundsWanted() {
    const BattleController* battle = BattleController::Instance.get();
    // Without a battle or a current applicator there is no style to judge by, so the hit sounds
    // play.
    if (battle == nullptr || !battle->curr_applicator) return true;
    const auto style = battle->curr_applicator->applicator_style_;
    return style != Applicator::applicator_style::apply_delay && style != Applicator::applicator_style::apply_trap;
}

}  // namespace

void AttackAnimationCommands::Reflect(engine::TypeBuilder<AttackAnimationCommands>& type) {
    // Each string is the method's reflected name; renaming the C++ function alone leaves it
    // unchanged.
    type.Method("AttackAnimationApplyEffect", &AttackAnimationCommands::AttackAnimationApplyEffect)
        .Method("AnimationComplete", &AttackAnimationCommands::AnimationComplete)
        .Method("SmackSfx", &AttackAnimationCommands::SmackSfx)
        .Method("SmackLightSfx", &AttackAnimationCommands::SmackLightSfx)
        .Method("Whoosh", &AttackAnimationCommands::Whoosh);
}

void AttackAnimationCommands::AttackAnimationApplyEffect() {
    if (BattleController* battle = BattleController::Instance.get()) battle->AttackAnimationApplyEffect();
}

void AttackAnimationCommands::AnimationComplete() {
    if (BattleController* battle = BattleController::Instance.get()) battle->AttackAnimationComplete();
}

void AttackAnimationCommands::SmackSfx() {
    if (BattleSharedView* shared = BattleSharedView::Instance.get(); shared && HitSoundsWanted()) shared->PlaySfxRandHit();
}

void AttackAnimationCommands::SmackLightSfx() {
    if (BattleSharedView* shared = BattleSharedView::Instance.get(); shared && HitSoundsWanted()) {
        shared->PlaySfxRandLightSmack();
    }
}

// Does not ask HitSoundsWanted, so a countdown or trap attack is still heard.
void AttackAnimationCommands::Whoosh() {
    if (BattleSharedView* shared = BattleSharedView::Instance.get()) shared->PlaySfxRandWhoosh();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AttackAnimationCommands);
