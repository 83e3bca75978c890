#include "framework/ScreenResolutionUtils.h"

#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/DebugCanvasLines.h"
#include "menus/MenuController.h"

#include <string>
#include <string_view>

namespace zorbel {
namespace {

constexpr std::string_view kHideSplash = "Animal Graphics - Hide White Splash";
constexpr std::string_view kRestoreNoneSelected = "Animal Graphics - Restore None Selected";

void Run(std::initializer_list<std::string_view> routines) {
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->RunReArrangers(routines);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Plays the splash clip of a layout flip; a pack without the clip leaves the graphics as they are.
void PlaySplash(BreedControl& breed, std::string_view clip, bool tablet) {
    engine::Animation* animation = breed.switch_breed_states_animation.get();
    if (!animation) return;
    const std::string name = std::string(clip) + (tablet ? " (tablet)" : "");
    animation->Stop();
    if (animation->GetClip(name)) animation->Play(name);
}

}  // namespace

bool ScreenResolutionUtils::is_tablet() { return IsTablet(engine::Screen::width(), engine::Screen::height()); }

float ScreenResolutionUtils::InterpolateUnclamped(float x, float x0, float x1, float y0, float y1) {
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

float ScreenResolutionUtils::ComputeUnclamped(float aspect, std::span<const float> ratios, std::span<const float> values) {
    const size_t n = ratios.size();
    if (aspect <= ratios[0]) return InterpolateUnclamped(aspect, ratios[0], ratios[1], values[0], values[1]);
    if (aspect >= ratios[n - 1]) {
        return InterpolateUnclamped(aspect, ratios[n - 2], ratios[n - 1], values[n - 2], values[n - 1]);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (ratios[i] <= aspect && aspect <= ratios[i + 1]) {
            return InterpolateUnclamped(aspect, ratios[i], ratios[i + 1], values[i], values[i + 1]);
        }
    }
    engine::Debug::LogWarning("Aspect ratio " + engine::FloatToString(aspect) + " not handled; defaulting to first value.");
    return values[0];
}

float ScreenResolutionUtils::GetValueByAspectRatio(float value4x3, float value16x9, float value21x9) {
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const float values[] = {value4x3, value16x9, value21x9};
    return ComputeUnclamped(aspect, Ratios, values);
}

void ScreenResolutionUtils::Init() {
    lastWidth = engine::Screen::width();
    lastHeight = engine::Screen::height();
    initialized = true;
    HandleResolutionChanged(lastWidth, lastHeight);
}

void ScreenResolutionUtils::Update() {
    if (!initialized) return;
    const int32_t width = engine::Screen::width();
    const int32_t height = engine::Screen::height();
    if (width == lastWidth && height == lastHeight) return;
    lastWidth = width;
    lastHeight = height;
    HandleResolutionChanged(width, height);
}

void ScreenResolutionUtils::RecolorNames(bool white) {
    BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    const engine::Color color = breed->GetHeaderCol(white ? MenuController::header_text_col_t::white_header_text
                                                        : MenuController::header_text_col_t::dark_header_text);
    for (const auto* name : {&breed->animal_name, &breed->animal_name2}) {
        if (*name) (*name)->color = color;
    }
}

void ScreenResolutionUtils::HandleResolutionChanged(int32_t width, int32_t height) {
    // A minimised or collapsing window reports no area: there is nothing to lay out for.
    if (width <= 0 || height <= 0) {
        engine::Debug::LogWarning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                  " ignored; the layout stays as it was");
        return;
    }
    const bool landscape = IsTablet(width, height);
    MainController* hub = MainController::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    const auto state = hub ? breed->breeder_state : breeder_state_t::none;
    const bool picking = state == breeder_state_t::pick_a_dad || state == breeder_state_t::pick_a_mom;
    const bool saved_view = state == breeder_state_t::saved_animals_view_;

    Run({"ReArrangeHeader", "ReArrangeMenuBottom", "ReArrangeMenuTop", "ReArrangeViewDetails", "ReArrageSortAndSearch",
         "ReArrangeNoneSaved", "ReArrangeDeleteEtc", "ReArrangeInfoBar", "ReArrangeStars"});
    if (saved_view) RecolorNames(landscape || static_cast<bool>(breed->prev_clicked_breeder_button));
    Run({"ReArrangeBreederNextButton", "ReArrangeShuffleButton", "ReArrangeCreateMoreButtons"});
    if (picking) RecolorNames(landscape);
    Run({"ReArrangeArenaBackground", "ReArrangeBreederButtons"});
    if (hub && (picking || saved_view)) {
        for (const auto* strip : {&breed->mask_fade_lower, &breed->mask_fade_upper}) {
            if (*strip) (*strip)->gameObject().SetActive(!landscape);
        }
    }
    Run({"ReArrangeBreederGraphics"});
    if (hub) {
        hub->AssignAnimalGraphicsMask();
        const auto* menu = MenuController::Instance.get();
        const bool menu_open = menu && menu->menu_open;
        const bool result_or_saved = saved_view || state == breeder_state_t::show_results;
        if (menu_open || result_or_saved) {
            SetShown(hub->breed_result_graphic_tablet, landscape);
            SetShown(hub->breed_result_graphic, !landscape);
            // The splash plays only when the layout kind actually flips.
            if (landscape != is_tablet_prev) {
                const bool selected_or_result =
                    menu_open || static_cast<bool>(breed->prev_clicked_breeder_button) || state == breeder_state_t::show_results;
                PlaySplash(*breed, selected_or_result ? kHideSplash : kRestoreNoneSelected, landscape);
            }
        }
    }
    is_tablet_prev = landscape;
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ScreenResolutionUtils);
