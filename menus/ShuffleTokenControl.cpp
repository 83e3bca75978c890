#include "menus/ShuffleTokenControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

void ShuffleTokenControl::Init() {}

void ShuffleTokenControl::CreateShuffleButton() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ShuffleTokenControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::ShuffleTokenControl);
