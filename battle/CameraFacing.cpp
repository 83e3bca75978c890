/*
 * Copies the main camera's rotation rather than aiming at its position, so all pictures stay
 * parallel.
 */
#include "battle/CameraFacing.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"

namespace zorbel {

void FaceCamera(engine::Transform& transform) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    transform.SetRotation(camera->transform().rotation());
}

}  // namespace zorbel
