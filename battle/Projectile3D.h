#pragma once
// A projectile of a move clone set: faces the camera and names the parts that
// the clone set moves and scales, and the glow the move tints.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace zorbel {

class Projectile3D : public engine::Component {
    ENGINE_COMPONENT(Projectile3D, engine::Component)

public:
    // Tinted with the colour of the upcoming particles.
    engine::Ref<engine::Image> glow;
    engine::Ref<engine::Image> overlay;
    engine::Ref<engine::GameObject> scaler;
    engine::Ref<engine::GameObject> relative_to_position_marker;

    static void Reflect(engine::TypeBuilder<Projectile3D>& type);

protected:
    void Update() override;
};

}  // namespace zorbel
