#include "prototype/Fighter3DProjectile.h"

#include "battle/CameraFacing.h"

namespace zorbel {

void Fighter3DProjectile::Reflect(engine::TypeBuilder<Fighter3DProjectile>& type) {
    type.Field("quad", &Fighter3DProjectile::quad)
        .Field("scaler", &Fighter3DProjectile::scaler)
        .Field("relative_to_position_marker", &Fighter3DProjectile::relative_to_position_marker);
}

// Projectiles face the camera in and out of view alike.
void Fighter3DProjectile::FixedUpdate() { FaceCamera(transform()); }

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::Fighter3DProjectile);
