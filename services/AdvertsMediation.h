#pragma once
// The mediation SDK's start-up and consent (a recorded stand-in on this platform).
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AdvertsMediation : public engine::Component {
    ENGINE_COMPONENT(AdvertsMediation, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertsMediation> Instance;

    // The developer's test screens; the SDK stand-in records them in the log.
    void ShowMediationDebugger();
    void ShowInterstitial();
};

}  // namespace zorbel
