#pragma once
// The info panel's animations; lives on the info panel object, not on the hub.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AnimationCommandsInfobar : public engine::Component {
    ENGINE_COMPONENT(AnimationCommandsInfobar, engine::Component)

public:
    static inline thread_local engine::Ref<AnimationCommandsInfobar> Instance;

    // True while the panel animates its background's height (the layout leaves that height alone then).
    bool animating_info_bar_height = false;

    // The panel's clip event: the result screen's bottom buttons come in.
    void ShowCreateMoreButtons();

    static void Reflect(engine::TypeBuilder<AnimationCommandsInfobar>& type) {
        type.Method("ShowCreateMoreButtons", &AnimationCommandsInfobar::ShowCreateMoreButtons);
    }
};

}  // namespace zorbel
