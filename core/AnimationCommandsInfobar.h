#pragma once
// The info panel's animations; lives on the info panel object, not on the hub.
// Start-up binds its Instance. The panel's clips drive its height through the
// two fields below and call its events.
#include "engine/scene/Component.h"

namespace zorbel {

class AnimationCommandsInfobar : public engine::Component {
    ENGINE_COMPONENT(AnimationCommandsInfobar, engine::Component)

public:
    static inline thread_local engine::Ref<AnimationCommandsInfobar> Instance;

    // While set, the panel's height follows info_bar_height_percent, and the
    // layout leaves the height alone.
    bool animating_info_bar_height = false;
    // Fraction of the panel's largest height, driven by its clips.
    float info_bar_height_percent = 0;

    // The panel's clip events: the result screen's bottom buttons come in; the
    // panel has opened and may scroll.
    void ShowCreateMoreButtons();
    void EnableInfoBarScroll();

    static void Reflect(engine::TypeBuilder<AnimationCommandsInfobar>& type);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zorbel
