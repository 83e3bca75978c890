#pragma once
// The age gate and the advertising decision; shows no advertisement.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AdvertControl : public engine::Component {
    ENGINE_COMPONENT(AdvertControl, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertControl> Instance;

    // The age gate, or at once the ad start when the player answered it before.
    void TryInitAds();
};

}  // namespace zorbel
