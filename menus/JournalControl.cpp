#include "menus/JournalControl.h"

namespace zorbel {

void JournalControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::JournalControl);
