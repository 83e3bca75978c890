#pragma once
// The short text tag of a newly shown effect ("Attack" with arrows, "Stunned"):
// its background fits the text at the end of its first frame, and it goes 3 s later.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace zorbel {

class EffectTextTab : public engine::Component {
    ENGINE_COMPONENT(EffectTextTab, engine::Component)

public:
    static constexpr float kLifetime = 3;
    engine::Routine ResizeBg();

    static void Reflect(engine::TypeBuilder<EffectTextTab>&) {}

protected:
    void Start() override;
};

}  // namespace zorbel
