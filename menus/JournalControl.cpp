#include "menus/JournalControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

void JournalControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::JournalControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::JournalControl);
