#pragma once
// The colour scheme: "Colorful" or "Dark", chosen by the stored
// "curr_color_scheme_index", loaded once per scene and kept as `curr_scheme`.
// It paints the parts that exist at start-up; every other screen reads
// `curr_scheme` when it draws (the scheme never changes while the game runs).
// Until a stored scheme is loaded, and whenever one cannot be, `curr_scheme`
// is the built-in scheme, so no reader ever meets a missing one.
#include "engine/scene/Component.h"
#include "framework/ColorSchemeTemplate.h"

#include <array>
#include <cstdint>
#include <string>

namespace zorbel {

class ColorSchemeControl : public engine::Component {
    ENGINE_COMPONENT(ColorSchemeControl, engine::Component)

public:
    static inline thread_local engine::Ref<ColorSchemeControl> Instance;

    std::array<std::string, 2> color_schemes{"Colorful", "Dark"};
    int32_t curr_color_scheme_index = 0;
    engine::Ref<ColorSchemeTemplate> curr_scheme;

    void Init();
    void LoadColorScheme();
    void Colorize();

    // The scheme in use, from any screen: the built-in one before start-up made one.
    static const ColorSchemeTemplate& Current();

private:
    engine::Ref<ColorSchemeTemplate> MakeBuiltInScheme();
};

}  // namespace zorbel
