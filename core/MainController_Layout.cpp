// What the background, the colour scheme and the layout routines place or
// paint on the hub's screens: the background image and the colour pairs of
// the stored and downloaded texts; the result screen's re-arranging routines
// (its buttons, the info bar).
#include "core/MainController.h"

#include "core/AnimalAnimationCommands.h"
#include "core/AnimationCommandsInfobar.h"
#include "core/BreedControl.h"
#include "core/ResultControl.h"
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"

#include <memory>
#include <string>

namespace zorbel {

void MainController::ReflectLayout(engine::TypeBuilder<MainController>& type) {
    type.Field("background_gradient_img", &MainController::background_gradient_img)
        .Field("mat_animated_gradient", &MainController::mat_animated_gradient);
}

namespace {

using Lines = DebugCanvasLines;
using Utils = ScreenResolutionUtils;

void ReArrangeCreateMoreButtons(Lines& lines) {
    if (engine::GameObject* buttons = Lines::Bound<ResultControl>("ResultControl").create_more_bottom_buttons.get()) {
        Utils::is_tablet() ? Lines::SideColumn(*buttons, -1114)
                           : lines.PhoneReset(*buttons, &Lines::CenterBetweenBottomAndMiddle);
    }
}

void ReArrangeInfoBar(Lines& lines) {
    ResultControl& result = Lines::Bound<ResultControl>("ResultControl");
    engine::GameObject* bar = result.infobar.get();
    if (!bar) return;
    float h = (lines.screenPercentageTop - lines.screenPercentageMiddle - 24.5f) * 24.8f + 550;
    if (Utils::is_tablet() && IsOneOf(Lines::Bound<BreedControl>("BreedControl").breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
        Lines::SideColumn(*bar, Utils::GetInfoBarY());
        h = 512.8f;
    } else {
        lines.PhoneReset(*bar, &Lines::CenterBetweenMiddleAndTop);
    }
    result.infobar_bg_max_height_ = h;
    // The panel's own height animation owns the background's height while it runs.
    const auto* infobar = AnimationCommandsInfobar::Instance.get();
    if (infobar && infobar->animating_info_bar_height) return;
    Lines::SetHeight(result.infobar_bg.get(), h);
    if (ScrollRegion* list = bar->GetComponentInChildren<ScrollRegion>(true)) {
        list->ChangeScrollBarHeight(h - 95);
        if (list->skippers_parent) {
            list->skippers_parent->transform().SetLocalScale(
                {1, (h - 95) * 0.0017469879518072291f - 0.010722891566265158f, 1});
        }
    }
}

// The background draws the scheme's gradients from its own copy of the shipped
// material, which the gradient controller writes to; the reveal's stars sit on
// the scheme's panel colour.
void PaintWithScheme(const ColorSchemeTemplate& scheme) {
    MainController* hub = MainController::Instance.get();
    if (!hub) return;
    if (engine::Image* background = hub->background_gradient_img.get()) {
        background->material = hub->mat_animated_gradient ? std::make_shared<engine::Material>(*hub->mat_animated_gradient)
                                                          : std::make_shared<engine::Material>();
        background->sprite = nullptr;
    }
    const BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    if (const AnimalAnimationCommands* reveal = breed->animal_animation_commands.get()) {
        if (reveal->stars_bg) reveal->stars_bg->color = scheme.stars_area_bg;
    }
}

}  // namespace
}  // namespace zorbel

ZORBEL_RE_ARRANGER("ReArrangeCreateMoreButtons", &zorbel::ReArrangeCreateMoreButtons);
ZORBEL_RE_ARRANGER("ReArrangeInfoBar", &zorbel::ReArrangeInfoBar);
ZORBEL_PAINTS_WITH_SCHEME(&zorbel::PaintWithScheme);
