#include "menus/ShuffleTokenControl.h"

namespace zorbel {

void ShuffleTokenControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ShuffleTokenControl);
