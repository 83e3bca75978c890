#include "services/AdvertsMediation.h"

#include "engine/core/Log.h"

namespace zorbel {

// No mediation SDK is started on this platform: each call says so, as the SDK's own checks would.
void AdvertsMediation::ShowMediationDebugger() { engine::Debug::Log("Mediation debugger: the mediation SDK is not started"); }

void AdvertsMediation::ShowInterstitial() { engine::Debug::Log("Mediation interstitial: the mediation SDK is not started"); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertsMediation);
