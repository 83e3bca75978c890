#pragma once
// Carried by window templates whose buttons call a controller by a short
// text ("MenuController.PressSettingsCog()"), set on the button as its
// fixed argument.
#include "engine/scene/Component.h"

#include <string>

namespace zorbel {

class WindowTemplate : public engine::Component {
    ENGINE_COMPONENT(WindowTemplate, engine::Component)

public:
    void TriggerFunction(const std::string& function);

    static void Reflect(engine::TypeBuilder<WindowTemplate>& type) {
        type.Method("TriggerFunction", &WindowTemplate::TriggerFunction);
    }
};

}  // namespace zorbel
