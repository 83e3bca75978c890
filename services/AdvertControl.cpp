#include "services/AdvertControl.h"

namespace zorbel {

void AdvertControl::TryInitAds() {}

void AdvertControl::TryAd(ad_context) {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertControl);
