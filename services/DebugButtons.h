#pragma once
// The developer's debug window ("Debug Buttons"): the ad SDKs' test screens
// and the store-review request, for tools no player reaches without the
// debug lock.
#include "engine/scene/Component.h"

namespace zorbel {

class DebugButtons : public engine::Component {
    ENGINE_COMPONENT(DebugButtons, engine::Component)

public:
    void PressViewMediationDebugger();
    void PressShowAdMediation();
    void PressShowAdSecondary();
    void PressViewReviewScreen();

    static void Reflect(engine::TypeBuilder<DebugButtons>& type);
};

}  // namespace zorbel
