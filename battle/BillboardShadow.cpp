#include "battle/BillboardShadow.h"

#include "battle/CameraFacing.h"

namespace zorbel {

void BillboardShadow::Update() { FaceCamera(transform()); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BillboardShadow);
