#pragma once
// A ground shadow on the battle stage; it only faces the camera (its figure places it).
#include "engine/scene/Component.h"

namespace zorbel {

class BillboardShadow : public engine::Component {
    ENGINE_COMPONENT(BillboardShadow, engine::Component)

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace zorbel
