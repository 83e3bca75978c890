/*
 * Turns a projectile to the camera on every update and registers its four part references by name
 * for the engine's reflection.
 */
#include "battle/Projectile3D.h"

#include "battle/CameraFacing.h"

namespace zorbel {

void Projectile3D::Reflect(engine::TypeBuilder<Projectile3D>& type) {
    type.Field("glow", &Projectile3D::glow)
        .Field("overlay", &Projectile3D::overlay)
        .Field("scaler", &Projectile3D::scaler)
        .Field("relative_to_position_marker", &Projectile3D::relative_to_position_marker);
}

void Projectile3D::Update() { FaceCamera(transform()); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::Projectile3D);
