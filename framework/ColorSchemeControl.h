#pragma once
// Loads the colour scheme and colours the parts that exist at start-up.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

namespace zorbel {

class ColorSchemeControl : public engine::Component {
    ENGINE_COMPONENT(ColorSchemeControl, engine::Component)

public:
    static inline thread_local engine::Ref<ColorSchemeControl> Instance;

    // The current scheme's popup header colours.
    engine::Color popup_header_green{0.3f, 0.75f, 0.4f, 1};
    engine::Color popup_header_red{0.9f, 0.3f, 0.3f, 1};

    void Init();

    // The grid's and the pick screens' colours of the current scheme.
    engine::Color button_selected{1, 0.85f, 0.3f, 1};
    engine::Color button_deselected{1, 1, 1, 1};
    engine::Color breed_circle_col{0.95f, 0.95f, 1, 1};
    engine::Color next_buttons_dad{0.2f, 0.6f, 0.95f, 1};
    engine::Color next_buttons_mom{0.55f, 0.35f, 0.85f, 1};
};

}  // namespace zorbel
