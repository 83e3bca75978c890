#include "framework/ScreenResolutionUtils.h"

namespace zorbel {

void ScreenResolutionUtils::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ScreenResolutionUtils);
