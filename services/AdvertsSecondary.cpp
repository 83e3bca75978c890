#include "services/AdvertsSecondary.h"

#include "engine/core/Log.h"

namespace zorbel {

void AdvertsSecondary::ShowInterstitial() { engine::Debug::LogWarning("Secondary interstitial: the ads SDK is not started"); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertsSecondary);
