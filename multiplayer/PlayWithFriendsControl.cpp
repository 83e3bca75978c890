#include "multiplayer/PlayWithFriendsControl.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PlayWithFriendsControl);
