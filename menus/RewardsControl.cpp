#include "menus/RewardsControl.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RewardsControl);
