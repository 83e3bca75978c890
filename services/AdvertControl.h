#pragma once
// The age gate and the advertising decision; shows no advertisement.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

#include <cstdint>

namespace zorbel {

class AdvertControl : public engine::Component {
    ENGINE_COMPONENT(AdvertControl, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertControl> Instance;

    // The age gate, or at once the ad start when the player answered it before.
    void TryInitAds();

    // Where an advertisement could be asked for.
    enum class ad_context : int32_t { fuse_creatures = 0 };
    // Both exits of the result screen ask; the rating prompt that may answer comes with its service.
    void TryAd(ad_context context);
};

}  // namespace zorbel
