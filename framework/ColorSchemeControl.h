#pragma once
// The colour scheme: "Colorful" or "Dark", chosen by the stored
// "curr_color_scheme_index", loaded once per scene and kept as `curr_scheme`.
// It paints the parts that exist at start-up: the background and the popups
// itself, the screens' parts through the painters they register from their
// own files (ZORBEL_PAINTS_WITH_SCHEME below); every other screen reads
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

// A screen's part of the start-up painting: its own parts, with `scheme`.
using SchemePainter = void (*)(const ColorSchemeTemplate& scheme);
// Done at start-up by ZORBEL_PAINTS_WITH_SCHEME; painters run before the background takes the scheme's gradient.
bool RegisterSchemePainter(SchemePainter paint);

}  // namespace zorbel

// In the .cpp of the screen whose parts the painter paints, outside any namespace.
#define ZORBEL_PAINTS_WITH_SCHEME(Function)                                                                 \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_scheme_painter_, __COUNTER__) =                 \
        ::zorbel::RegisterSchemePainter(Function);                                                          \
    }
