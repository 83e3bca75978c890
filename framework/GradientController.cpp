#include "framework/GradientController.h"

namespace zorbel {

void GradientController::SetTargetGradientMenu() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::GradientController);
