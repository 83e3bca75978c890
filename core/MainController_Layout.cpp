// What the background, the colour scheme and the layout routines place or
// paint on the hub's screens: the background image and the colour pairs of
// the stored and downloaded texts; the hub's
// re-arranging routines (the combining screen's grid, buttons, header, stars
// and picture, the info bar, the saved view's sort bar) and what a new screen
// size changes on its screens beyond their places.
#include "core/MainController.h"

#include "core/AnimalAnimationCommands.h"
#include "core/AnimationCommandsInfobar.h"
#include "core/BreedControl.h"
#include "core/ResultControl.h"
#include "engine/animation/Animation.h"
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/MaskUtil.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"
#include "menus/MenuController.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace zorbel {

void MainController::ReflectLayout(engine::TypeBuilder<MainController>& type) {
    type.Field("background_gradient_img", &MainController::background_gradient_img)
        .Field("mat_animated_gradient", &MainController::mat_animated_gradient);
}

namespace {

using Lines = DebugCanvasLines;
using Utils = ScreenResolutionUtils;

bool In(breeder_state_t state, std::initializer_list<breeder_state_t> states) {
    for (breeder_state_t one : states) {
        if (one == state) return true;
    }
    return false;
}

bool MenuOpen() {
    const auto* menu = MenuController::Instance.get();
    return menu && menu->menu_open;
}

void ReArrangeBreederButtons(Lines& lines) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    engine::GameObject* grid = breed.breed_buttons_parent.get();
    if (!grid) return;
    float span = lines.screenPercentageTop - lines.screenPercentageMiddle;
    const bool side_states = In(breed.breeder_state, {breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom,
                                                    breeder_state_t::saved_animals_view_});
    if (Utils::is_tablet() && side_states) {
        Lines::SideColumn(*grid, Utils::GetBreedButtonsY());
        span = 23;
    } else {
        lines.PhoneReset(*grid, &Lines::CenterBetweenMiddleAndTop);
    }
    const float m = span / 27 * 680;
    Lines::SetHeight(breed.breed_buttons_mask.get(), m);
    if (breed.mask_fade_lower) {
        engine::GameObject& strip = breed.mask_fade_lower->gameObject();
        Lines::SetAnchoredY(strip, Lines::Height(strip) * 0.5f - m * 0.5f);
    }
    if (breed.mask_fade_upper) {
        engine::GameObject& strip = breed.mask_fade_upper->gameObject();
        Lines::SetAnchoredY(strip, m * 0.5f - Lines::Height(strip) * 0.5f);
    }
}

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
    if (Utils::is_tablet() && In(Lines::Bound<BreedControl>("BreedControl").breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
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

void ReArrageSortAndSearch(Lines&) {
    engine::GameObject* window = Lines::Window("Saved - Sort By");
    if (!window) return;
    if (Utils::is_tablet() && Lines::Bound<BreedControl>("BreedControl").breeder_state == breeder_state_t::saved_animals_view_) {
        Lines::SideColumn(*window, Utils::GetSortAndSearchY());
    } else {
        Lines::AtOrigin(*window);
    }
}

void ReArrangeHeader(Lines&) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    engine::GameObject* plate = breed.animal_name ? breed.animal_name->gameObject().parent() : nullptr;
    if (!plate) return;
    Lines::PlaceX(*plate, Utils::is_tablet() && In(breed.breeder_state, {breeder_state_t::saved_animals_view_,
                                                                 breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom,
                                                                 breeder_state_t::fuse, breeder_state_t::show_results}));
}

void ReArrangeStars(Lines&) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    const AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    engine::GameObject* stars = reveal ? reveal->stars_parent.get() : nullptr;
    if (!stars) return;
    if (Utils::is_tablet() && In(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
        Lines::SideColumn(*stars, Utils::GetStarsY());
    } else {
        Lines::AtOrigin(*stars);
    }
}

void ReArrangeBreederGraphics(Lines&) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    if (!reveal) return;
    const bool big = MenuOpen() ||
                     In(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results,
                                            breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom});
    engine::Transform& graphics = reveal->transform();
    if (Utils::is_tablet() && big) {
        graphics.SetLocalPosition({Utils::GetVideoPlayerX(), -392, 0});
        graphics.SetLocalScale({2, 2, 2});
    } else {
        graphics.SetLocalPosition({0, 351, 0});
        graphics.SetLocalScale({1, 1, 1});
    }
}

constexpr std::string_view kHideSplash = "Animal Graphics - Hide White Splash";
constexpr std::string_view kRestoreNoneSelected = "Animal Graphics - Restore None Selected";

void RecolorNames(BreedControl& breed, bool white) {
    const engine::Color color =
        breed.GetHeaderCol(white ? header_text_col_t::white_header_text : header_text_col_t::dark_header_text);
    for (const auto* name : {&breed.animal_name, &breed.animal_name2}) {
        if (*name) (*name)->color = color;
    }
}

// Plays the splash clip of a layout flip; a pack without the clip leaves the graphics as they are.
void PlaySplash(BreedControl& breed, std::string_view clip, bool tablet) {
    engine::Animation* animation = breed.switch_breed_states_animation.get();
    if (!animation) return;
    const std::string name = std::string(clip) + (tablet ? " (tablet)" : "");
    animation->Stop();
    if (animation->GetClip(name)) animation->Play(name);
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

// After the routines placed everything: the names' colour, the grid's fade
// strips, the picture's mask and which result picture shows, for the new size.
void FollowScreenSize(const ScreenSizeChange& change) {
    ResultControl* result = ResultControl::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    if (!result || !breed) return;
    const breeder_state_t state = breed->breeder_state;
    const bool picking = In(state, {breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom});
    const bool saved_view = state == breeder_state_t::saved_animals_view_;
    if (saved_view) RecolorNames(*breed, change.tablet || static_cast<bool>(breed->prev_clicked_breeder_button));
    if (picking) RecolorNames(*breed, change.tablet);
    if (picking || saved_view) {
        for (const auto* strip : {&breed->mask_fade_lower, &breed->mask_fade_upper}) {
            if (*strip) (*strip)->gameObject().SetActive(!change.tablet);
        }
    }
    result->AssignAnimalGraphicsMask();
    const bool menu_open = MenuOpen();
    if (!menu_open && !saved_view && state != breeder_state_t::show_results) return;
    engine::SetActive(result->breed_result_graphic_tablet, change.tablet);
    engine::SetActive(result->breed_result_graphic, !change.tablet);
    // The splash plays only when the layout kind actually flips.
    if (!change.flipped) return;
    const bool selected_or_result =
        menu_open || static_cast<bool>(breed->prev_clicked_breeder_button) || state == breeder_state_t::show_results;
    PlaySplash(*breed, selected_or_result ? kHideSplash : kRestoreNoneSelected, change.tablet);
}

}  // namespace
}  // namespace zorbel

ZORBEL_RE_ARRANGER("ReArrangeBreederButtons", &zorbel::ReArrangeBreederButtons);
ZORBEL_RE_ARRANGER("ReArrangeCreateMoreButtons", &zorbel::ReArrangeCreateMoreButtons);
ZORBEL_RE_ARRANGER("ReArrangeInfoBar", &zorbel::ReArrangeInfoBar);
ZORBEL_RE_ARRANGER("ReArrageSortAndSearch", &zorbel::ReArrageSortAndSearch);
ZORBEL_RE_ARRANGER("ReArrangeHeader", &zorbel::ReArrangeHeader);
ZORBEL_RE_ARRANGER("ReArrangeStars", &zorbel::ReArrangeStars);
ZORBEL_RE_ARRANGER("ReArrangeBreederGraphics", &zorbel::ReArrangeBreederGraphics);
ZORBEL_FOLLOWS_SCREEN_SIZE(&zorbel::FollowScreenSize);
ZORBEL_PAINTS_WITH_SCHEME(&zorbel::PaintWithScheme);
