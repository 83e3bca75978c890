#include "framework/GradientController.h"

namespace zorbel {

void GradientController::SetTargetGradientMenu() {}

void GradientController::SetTargetGradientDad(float) {}
void GradientController::SetTargetGradientMom(float) {}
void GradientController::CycleFuseGradient() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::GradientController);
