#pragma once
// Blends the background gradient between screens.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class GradientController : public engine::Component {
    ENGINE_COMPONENT(GradientController, engine::Component)

public:
    static inline thread_local engine::Ref<GradientController> Instance;

    // Moves the background to the main menu's gradient.
    void SetTargetGradientMenu();

    // The pick screens' gradients, reached over `seconds`; the fuse screen's cycle.
    void SetTargetGradientDad(float seconds);
    void SetTargetGradientMom(float seconds);
    void CycleFuseGradient();
};

}  // namespace zorbel
