#include "services/RateAppControl.h"

#include "engine/core/Log.h"
#include "framework/WindowControl.h"

namespace zorbel {

void RateAppControl::Init() {}

bool RateAppControl::AttemptRateScreenPart2(bool always_show) {
    if (!always_show) return false;
    engine::Debug::Log("Store review requested");
    return true;
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RateAppControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::RateAppControl);
