#pragma once
// On the attack animation's window: the methods the attack clips call as
// timed events. The two battle events go to the battle controller; the hit
// sounds stay silent for countdown and trap applicators.
#include "engine/scene/Component.h"

namespace zorbel {

class AttackAnimationCommands : public engine::Component {
    ENGINE_COMPONENT(AttackAnimationCommands, engine::Component)

public:
    void AttackAnimationApplyEffect();
    void AnimationComplete();
    void SmackSfx();
    void SmackLightSfx();
    void Whoosh();

    static void Reflect(engine::TypeBuilder<AttackAnimationCommands>& type);
};

}  // namespace zorbel
