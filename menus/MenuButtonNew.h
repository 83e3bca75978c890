#pragma once
// One of the main menu's eight buttons: its background (which the colour
// scheme paints), its label and its icon (which the menu's clip recolours),
// and the show and hide clips of the menu's cascade.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace zorbel {

class MenuButtonNew : public engine::Component {
    ENGINE_COMPONENT(MenuButtonNew, engine::Component)

public:
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> icon;

    // Stops the button's running clip and plays `animation_name` from its start.
    void PlayAnimation(const std::string& animation_name);

    static void Reflect(engine::TypeBuilder<MenuButtonNew>& type) {
        type.Field("bg", &MenuButtonNew::bg).Field("text", &MenuButtonNew::text).Field("icon", &MenuButtonNew::icon);
    }
};

}  // namespace zorbel
