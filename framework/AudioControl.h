#pragma once
// Music and sound effects. Start-up initialises it and popups play their
// sound through it; the song loops and sound objects fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AudioControl : public engine::Component {
    ENGINE_COMPONENT(AudioControl, engine::Component)

public:
    static inline thread_local engine::Ref<AudioControl> Instance;

    void Init();
    // The popup sound that callers play before opening a popup.
    void PlaySfxPopup();
};

}  // namespace zorbel
