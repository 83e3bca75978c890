#include "services/AdvertControl.h"

namespace zorbel {

void AdvertControl::TryInitAds() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertControl);
