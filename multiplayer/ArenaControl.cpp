#include "multiplayer/ArenaControl.h"

namespace zorbel {

void ArenaControl::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ArenaControl);
