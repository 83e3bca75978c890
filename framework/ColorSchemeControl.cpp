/*
 * Loads the chosen colour scheme and paints it onto the interface. Init reads the saved index,
 * LoadColorScheme turns it into a live ColorSchemeTemplate under this object, and Colorize hands
 * the result of Current to the registered painters, the gradient and the popup. After a change of
 * curr_color_scheme_index, LoadColorScheme has to run before Colorize, which only reads the scheme
 * already loaded.
 */
#include "framework/ColorSchemeControl.h"

#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"

#include <vector>

namespace zorbel {
namespace {

void Paint(const engine::Ref<engine::Image>& image, const engine::Color& color) {
    if (image) image->color = color;
}

// Filled at start-up, before any World runs; only read afterwards.
std::vector<SchemePainter>& SchemePainters() {
    static std::vector<SchemePainter> painters;
    return painters;
}

}  // namespace

bool RegisterSchemePainter(SchemePainter paint) {
    SchemePainters().push_back(paint);
    return true;
}

// Gives a usable scheme even before a controller exists, from a default-built one that lives until
// the program ends. A reference to a loaded scheme should not be kept across LoadColorScheme,
// which destroys that scheme's object.
const ColorSchemeTemplate& ColorSchemeControl::Current() {
    if (const auto* control = Instance.get(); control && control->curr_scheme) return *control->curr_scheme;
    static const ColorSchemeTemplate built_in;
    return built_in;
}

void ColorSchemeControl::Init() {
    curr_color_scheme_index = engine::PlayerPrefs::GetInt("curr_color_scheme_index", 0);
    LoadColorScheme();
    Colorize();
}

void ColorSchemeControl::LoadColorScheme() {
    const int32_t count = static_cast<int32_t>(color_schemes.size());
    // The index comes from the preferences and may not fit the list: with 4 schemes, 4 and -1 both
    // fall back to 0. The list must hold at least one name.
    if (curr_color_scheme_index < 0 || curr_color_scheme_index >= count) {
        LogError("ERROR: unknown colour scheme " + std::to_string(curr_color_scheme_index) + ", using " +
                 color_schemes[0]);
        curr_color_scheme_index = 0;
    }
    if (curr_scheme) engine::Destroy(curr_scheme->gameObject());
    // Cleared so that the test further down sees any failed load, whether the controller, the
    // template or its component is absent.
    curr_scheme = nullptr;
    const std::string& name = color_schemes[static_cast<size_t>(curr_color_scheme_index)];
    if (auto* resources = ResourceControl::Instance.get()) {
        const auto stored = resources->GetColorSchemeTemplate(name);
        if (stored && stored->root()) {
            engine::GameObject& scheme = engine::Instantiate(*stored->root(), &gameObject());
            curr_scheme = scheme.GetComponent<ColorSchemeTemplate>();
            // A copy without the component cannot serve as a scheme and would otherwise stay
            // behind as a child.
            if (!curr_scheme) engine::Destroy(scheme);
        }
    }
    if (!curr_scheme) {
        LogError("ERROR: colour scheme " + name + " could not be loaded, using the built-in scheme");
        curr_scheme = MakeBuiltInScheme();
    }
}

// Made as a child object of its own, so the next LoadColorScheme can destroy it in the same way as
// a loaded scheme.
engine::Ref<ColorSchemeTemplate> ColorSchemeControl::MakeBuiltInScheme() {
    return &engine::GameObject::Create("Built-in Colour Scheme", &gameObject()).AddComponent<ColorSchemeTemplate>();
}

void ColorSchemeControl::Colorize() {
    const ColorSchemeTemplate& scheme = Current();
    // The hub's painter gives the background the material the gradient is written to.
    for (SchemePainter paint : SchemePainters()) paint(scheme);
    if (auto* gradients = GradientController::Instance.get()) gradients->InstantAssignGradient(scheme.base_gradient_backup);
    // The popup may not exist yet, and its parts are checked one by one, so an unset part keeps
    // its look while the others are painted.
    if (auto* popups = PopupController::Instance.get()) {
        Paint(popups->black_fade, scheme.popup_black_fade);
        if (popups->popup_bg) Paint(popups->popup_bg->GetComponent<engine::Image>(), scheme.popup_bg);
        if (popups->popup_body_text) popups->popup_body_text->color = scheme.popup_body_text;
        Paint(popups->popup_header_bg, scheme.popup_header_bg_col);
        if (popups->popup_header_bg) {
            popups->popup_header_bg->sprite =
                scheme.popup_header_bg_style == ColorSchemeTemplate::popup_header_bg_style_t::filled
                    ? popups->spr_header_bg_filled
                    : popups->spr_header_bg_outline;
        }
        for (const auto& button : popups->settings_buttons) {
            if (!button) continue;
            button->color = scheme.settings_button_bg;
            // The label is optional; a button without a "Text" child, or without a text component
            // on it, still gets its background colour.
            if (engine::GameObject* label = button->gameObject().Find("Text")) {
                if (auto* text = label->GetComponent<engine::Text>()) text->color = scheme.popup_body_text;
            }
        }
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ColorSchemeControl);
