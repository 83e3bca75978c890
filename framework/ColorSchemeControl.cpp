#include "framework/ColorSchemeControl.h"

namespace zorbel {

void ColorSchemeControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ColorSchemeControl);
