#pragma once
// The reveal animations of a combination's result. So far only the parts the
// layout and the colour scheme place and paint; the reveal fills the rest in.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace zorbel {

class AnimalAnimationCommands : public engine::Component {
    ENGINE_COMPONENT(AnimalAnimationCommands, engine::Component)

public:
    // The stars row and the image behind it.
    engine::Ref<engine::GameObject> stars_parent;
    engine::Ref<engine::Image> stars_bg;

    static void Reflect(engine::TypeBuilder<AnimalAnimationCommands>& type) {
        type.Field("stars_parent", &AnimalAnimationCommands::stars_parent).Field("stars_bg", &AnimalAnimationCommands::stars_bg);
    }
};

}  // namespace zorbel
