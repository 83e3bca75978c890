#pragma once
// Everything on the battle stage is a flat picture that turns to face the
// camera on every frame.
namespace engine {
class Transform;
}

namespace zorbel {

// Turns `transform` to look along the main camera's forward axis with the
// camera's up: its rotation becomes the camera's, so the picture lies in the
// view plane. Nothing without a main camera.
void FaceCamera(engine::Transform& transform);

}  // namespace zorbel
