#include "menus/RewardsControl.h"

#include "framework/WindowControl.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RewardsControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::RewardsControl);
