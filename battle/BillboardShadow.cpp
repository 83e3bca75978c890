#include "battle/BillboardShadow.h"

#include "battle/CameraFacing.h"

namespace zorbel {

// It turns and follows its figure every frame on the stage's world canvas,
// which the screen reader reads on every look without a count.
void BillboardShadow::Awake() { transform().SetDecorative(true); }

void BillboardShadow::Update() { FaceCamera(transform()); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BillboardShadow);
