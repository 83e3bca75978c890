#include "core/AnimationCommandsInfobar.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimationCommandsInfobar);
