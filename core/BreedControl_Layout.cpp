// Where the combining screen's parts go for the screen's size and the grid's
// state: its re-arranging routines (the grid and its mask, the saved view's
// sort bar, the header plate, the reveal's stars, the picture area) and what
// a new size changes on it beyond their places.
#include "core/BreedControl.h"

#include "core/AnimalAnimationCommands.h"
#include "core/MenuNavigation.h"
#include "core/ResultControl.h"
#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/DebugCanvasLines.h"
#include "framework/ScreenResolutionUtils.h"

#include <string>
#include <string_view>

namespace zorbel {
namespace {

using Lines = DebugCanvasLines;
using Utils = ScreenResolutionUtils;

// A menu that does not exist yet counts as closed, so the layout code can run before it is there.
bool MenuOpen() {
    const MenuNavigation* menu = Menu();
    return menu && menu->IsMenuOpen();
}

// Places the grid first, then sizes its mask from the span available and sets both fade strips
// against the mask's edges. The span has to be settled before the mask, since the strips' offsets
// derive from the same height.
void ReArrangeBreederButtons(Lines& lines) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    engine::GameObject* grid = breed.breed_buttons_parent.get();
    if (!grid) return;
    float span = lines.screenPercentageTop - lines.screenPercentageMiddle;
    // Only these three states put the grid in the tablet's side column; in the arena and trade
    // picks a tablet uses the phone placement and the measured span.
    const bool side_states = IsOneOf(breed.breeder_state, {breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom,
                                                         breeder_state_t::saved_animals_view_});
    if (Utils::is_tablet() && side_states) {
        Lines::SideColumn(*grid, Utils::GetBreedButtonsY());
        // The side column does not lie between the screen's middle and top lines, so a fixed span
        // replaces the measured one.
        span = 23;
    } else {
        lines.PhoneReset(*grid, &Lines::CenterBetweenMiddleAndTop);
    }
    // The height grows in proportion to the span: 27 gives 680, and the tablet's 23 gives about
    // 579.
    const float m = span / 27 * 680;
    Lines::SetHeight(breed.breed_buttons_mask.get(), m);
    if (breed.mask_fade_lower) {
        engine::GameObject& strip = breed.mask_fade_lower->gameObject();
        // With a strip 60 high and a mask of 680 the offset is 30 - 340 = -310, so a strip placed
        // by its centre ends at -340, level with the lower edge of a mask centred on zero.
        Lines::SetAnchoredY(strip, Lines::Height(strip) * 0.5f - m * 0.5f);
    }
    if (breed.mask_fade_upper) {
        engine::GameObject& strip = breed.mask_fade_upper->gameObject();
        // The mirror image of the lower strip: the same numbers give 340 - 30 = 310, with the
        // strip's top at 340.
        Lines::SetAnchoredY(strip, m * 0.5f - Lines::Height(strip) * 0.5f);
    }
}

void ReArrageSortAndSearch(Lines&) {
    engine::GameObject* window = Lines::Window("Saved - Sort By");
    if (!window) return;
    if (Utils::is_tablet() && Lines::Bound<BreedControl>("BreedControl").breeder_state == breeder_state_t::saved_animals_view_) {
        Lines::SideColumn(*window, Utils::GetSortAndSearchY());
    } else {
        // The window has to be put back explicitly, or it would stay in the side column after the
        // state or the screen kind changes.
        Lines::AtOrigin(*window);
    }
}

void ReArrangeHeader(Lines&) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    // The plate is found as the parent of the name text, so moving that text to another parent
    // changes which object is shifted here.
    engine::GameObject* plate = breed.animal_name ? breed.animal_name->gameObject().parent() : nullptr;
    if (!plate) return;
    Lines::PlaceX(*plate, Utils::is_tablet() && IsOneOf(breed.breeder_state, {breeder_state_t::saved_animals_view_,
                                                                      breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom,
                                                                      breeder_state_t::fuse, breeder_state_t::show_results}));
}

// The stars hang on the reveal's object and not on the hub, so either may be missing. They take
// the side column only where a finished creature is shown, and go back to the origin otherwise.
void ReArrangeStars(Lines&) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    const AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    engine::GameObject* stars = reveal ? reveal->stars_parent.get() : nullptr;
    if (!stars) return;
    if (Utils::is_tablet() && IsOneOf(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
        Lines::SideColumn(*stars, Utils::GetStarsY());
    } else {
        Lines::AtOrigin(*stars);
    }
}

void ReArrangeBreederGraphics(Lines&) {
    BreedControl& breed = Lines::Bound<BreedControl>("BreedControl");
    AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    if (!reveal) return;
    // An open menu counts as big whatever breeder_state holds, so the menu gets the tablet's large
    // picture too.
    const bool big = MenuOpen() ||
                     IsOneOf(breed.breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results,
                                                 breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom});
    engine::Transform& graphics = reveal->transform();
    if (Utils::is_tablet() && big) {
        // Position and scale are set outright and not adjusted from the current values, so running
        // the routine again gives the same result.
        graphics.SetLocalPosition({Utils::GetVideoPlayerX(), -392, 0});
        graphics.SetLocalScale({2, 2, 2});
    } else {
        graphics.SetLocalPosition({0, 351, 0});
        graphics.SetLocalScale({1, 1, 1});
    }
}

// These are the phone clips' names; PlaySplash adds the tablet ending, so both variants must exist
// under matching names to be played.
constexpr std::string_view kHideSplash = "Animal Graphics - Hide White Splash";
constexpr std::string_view kRestoreNoneSelected = "Animal Graphics - Restore None Selected";

// The list holds pointers to the two references, so the hub's own texts are recoloured; one that
// is not set is skipped.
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

// After the routines placed everything: the names' colour, the grid's fade
// strips, the picture's mask and which result picture shows, for the new size.
void FollowScreenSize(const ScreenSizeChange& change) {
    ResultControl* result = ResultControl::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    if (!result || !breed) return;
    const breeder_state_t state = breed->breeder_state;
    const bool picking = IsOneOf(state, {breeder_state_t::pick_a_dad, breeder_state_t::pick_a_mom});
    const bool saved_view = state == breeder_state_t::saved_animals_view_;
    // In the saved view a phone uses white only while a creature is selected, and a tablet uses it
    // regardless. On the picks below, the screen kind alone decides.
    if (saved_view) RecolorNames(*breed, change.tablet || static_cast<bool>(breed->prev_clicked_breeder_button));
    if (picking) RecolorNames(*breed, change.tablet);
    if (picking || saved_view) {
        for (const auto* strip : {&breed->mask_fade_lower, &breed->mask_fade_upper}) {
            // The strips are shown on phones and hidden on tablets; in other states their
            // visibility is left as it was.
            if (*strip) (*strip)->gameObject().SetActive(!change.tablet);
        }
    }
    // This stands before the early return so that the mask follows the new size in every state.
    result->AssignAnimalGraphicsMask();
    const bool menu_open = MenuOpen();
    if (!menu_open && !saved_view && state != breeder_state_t::show_results) return;
    // The tablet and phone result pictures are separate objects, and these two calls keep exactly
    // one of them active.
    engine::SetActive(result->breed_result_graphic_tablet, change.tablet);
    engine::SetActive(result->breed_result_graphic, !change.tablet);
    // The splash plays only when the layout kind actually flips.
    if (!change.flipped) return;
    // Past the return above, only the saved view with the menu closed and nothing selected makes
    // this false, and that case gets the clip for an empty selection.
    const bool selected_or_result =
        menu_open || static_cast<bool>(breed->prev_clicked_breeder_button) || state == breeder_state_t::show_results;
    PlaySplash(*breed, selected_or_result ? kHideSplash : kRestoreNoneSelected, change.tablet);
}

}  // namespace
}  // namespace zorbel

// The routines have internal linkage, so these registrations are what makes them reachable from
// outside. The names are plain strings and do not follow a renamed function.
ZORBEL_RE_ARRANGER("ReArrangeBreederButtons", &zorbel::ReArrangeBreederButtons);
ZORBEL_RE_ARRANGER("ReArrageSortAndSearch", &zorbel::ReArrageSortAndSearch);
ZORBEL_RE_ARRANGER("ReArrangeHeader", &zorbel::ReArrangeHeader);
ZORBEL_RE_ARRANGER("ReArrangeStars", &zorbel::ReArrangeStars);
ZORBEL_RE_ARRANGER("ReArrangeBreederGraphics", &zorbel::ReArrangeBreederGraphics);
// Registered apart from the routines because it takes the size change itself, including whether
// the layout kind flipped.
ZORBEL_FOLLOWS_SCREEN_SIZE(&zorbel::FollowScreenSize);
