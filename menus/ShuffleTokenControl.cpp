#include "menus/ShuffleTokenControl.h"

namespace zorbel {

void ShuffleTokenControl::Init() {}

void ShuffleTokenControl::CreateShuffleButton() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ShuffleTokenControl);
