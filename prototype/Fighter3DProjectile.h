#pragma once
// A projectile of a crowd fighter's move: a glowing camera-facing quad that a
// move clip shows, moves and scales while it plays.
#include "engine/scene/Component.h"

namespace zorbel {

class Fighter3DProjectile : public engine::Component {
    ENGINE_COMPONENT(Fighter3DProjectile, engine::Component)

public:
    // Set in the scene.
    engine::Ref<engine::GameObject> quad;
    engine::Ref<engine::GameObject> scaler;
    engine::Ref<engine::GameObject> relative_to_position_marker;

    static void Reflect(engine::TypeBuilder<Fighter3DProjectile>& type);

protected:
    void FixedUpdate() override;
};

}  // namespace zorbel
