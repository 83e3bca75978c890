/*
 * Update aligns the picture with the main camera again each frame.
 */
#include "battle/BillboardHitsplat.h"

#include "battle/CameraFacing.h"

namespace zorbel {

void BillboardHitsplat::Update() { FaceCamera(transform()); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BillboardHitsplat);
