#include "core/AnimationCommandsInfobar.h"

#include "core/MainController.h"

namespace zorbel {

void AnimationCommandsInfobar::ShowCreateMoreButtons() {
    if (auto* hub = MainController::Instance.get()) hub->ShowCreateMoreButtons();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimationCommandsInfobar);
