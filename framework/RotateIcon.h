#pragma once
// An icon that turns slowly: `rate` degrees a second, counter-clockwise for a
// positive rate. It must sit on a UI object.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace zorbel {

class RotateIcon : public engine::Component {
    ENGINE_COMPONENT(RotateIcon, engine::Component)

public:
    float rate = 10;
    engine::Ref<engine::RectTransform> rectTransform;

    static void Reflect(engine::TypeBuilder<RotateIcon>& type);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zorbel
