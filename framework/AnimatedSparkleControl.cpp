#include "framework/AnimatedSparkleControl.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimatedSparkleControl);
