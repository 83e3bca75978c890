#pragma once
// A hit splat or miss label on the battle stage; it only faces the camera.
#include "engine/scene/Component.h"

namespace zorbel {

class BillboardHitsplat : public engine::Component {
    ENGINE_COMPONENT(BillboardHitsplat, engine::Component)

protected:
    void Update() override;
};

}  // namespace zorbel
