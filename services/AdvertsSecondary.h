#pragma once
// The second ads SDK's start-up and consent (a recorded stand-in on this platform).
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AdvertsSecondary : public engine::Component {
    ENGINE_COMPONENT(AdvertsSecondary, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertsSecondary> Instance;

    // The developer's test interstitial; the SDK stand-in records it in the log.
    void ShowInterstitial();
};

}  // namespace zorbel
