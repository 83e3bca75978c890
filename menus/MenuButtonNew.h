#pragma once
// A main menu button's look. So far only its background image, which the
// colour scheme paints; the menu screen fills the rest in.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace zorbel {

class MenuButtonNew : public engine::Component {
    ENGINE_COMPONENT(MenuButtonNew, engine::Component)

public:
    engine::Ref<engine::Image> bg;

    static void Reflect(engine::TypeBuilder<MenuButtonNew>& type) { type.Field("bg", &MenuButtonNew::bg); }
};

}  // namespace zorbel
