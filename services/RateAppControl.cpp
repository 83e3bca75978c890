#include "services/RateAppControl.h"

namespace zorbel {

void RateAppControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RateAppControl);
