// The re-arranging routines that place windows alone, by name, and the
// placement helpers every routine shares. On a phone each places its parts
// along the guide lines; on a tablet the lower controls move into the side
// column, whose place and scale follow the aspect ratio. A routine never
// creates anything: a window that does not exist, or an object its screen has
// not got, is skipped; a controller that is not there is an error. The
// routines that read a screen's own fields are registered beside that screen.
#include "framework/DebugCanvasLines.h"

#include "engine/scene/GameObject.h"
#include "framework/PopupController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"
#include "framework/WindowControl.h"

#include <utility>

namespace zorbel {
namespace {

using Lines = DebugCanvasLines;
using Utils = ScreenResolutionUtils;

// ------------------------------------------------------------ menus

void ReArrangeMoreStuff(Lines& lines) {
    // The back button's own routine is run by name, so its placement rule stays in one place for
    // the screens that call it.
    lines.ReArrange("ReArrangeBackButton");
    if (engine::GameObject* window = Lines::Window("More Stuff - Center")) lines.CenterBetweenMiddleAndTop(*window);
}

void ReArrangeRewards(Lines& lines) {
    lines.ReArrange("ReArrangeBackButton");
    if (engine::GameObject* window = Lines::Window("Rewards - Main")) lines.CenterBetweenMiddleAndTop(*window);
    if (engine::GameObject* window = Lines::Window("Rewards - Bottom Right")) lines.StickToBottomRight(*window);
}

void ReArrangePopup(Lines& lines) {
    // Bound hands back a reference, so it is not tested here; only popup_sub_obj can be empty, and
    // then no popup body is moved.
    const PopupController& popups = Lines::Bound<PopupController>("PopupController");
    if (engine::GameObject* body = popups.popup_sub_obj.get()) {
        // The body goes halfway between the bottom guide line and the 100 percent line, by
        // averaging the two converted heights: if they convert to -900 and 1100, y becomes 100.
        Lines::SetAnchoredY(*body, (lines.PercentageToY(lines.screenPercentageBottom) + lines.PercentageToY(100)) * 0.5f);
    }
}

void ReArrangeCreateUsernameScreen(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Arena - New Username")) lines.CenterBetweenMiddleAndTop(*window);
    if (engine::GameObject* window = Lines::Window("Arena - New Username Buttons")) lines.CenterBetweenBottomAndMiddle(*window);
}

void ReArrangeJournalScreen(Lines& lines) {
    lines.ReArrange("ReArrangeBackButton");
    engine::GameObject* window = Lines::Window("Journal - Center");
    if (!window) return;
    lines.StickToTop(*window);
    // d is the gap in percent between the top and middle guide lines; the background's height and
    // position and the mask's height all follow from it.
    const float d = lines.screenPercentageTop - lines.screenPercentageMiddle;
    // With d = 40 the height is 1000 - 208.5 = 791.5, y below is -500 - 74.25 = -574.25 and the
    // mask gets 707.5. The factor 12.5 is half of 25, so y plus half the height is -178.5 for any
    // d: with a centred pivot the top edge stays put and the background grows downwards. Change
    // the two formulas together.
    const float bg_height = d * 25 - 208.5f;
    if (engine::GameObject* bg = Lines::Child(window, "BG")) {
        if (engine::RectTransform* rect = bg->rectTransform()) rect->SetAnchoredPosition({0, d * -12.5f - 74.25f});
        Lines::SetHeight(bg, bg_height);
        // SetHeight accepts null, so a background without a mask needs no test of its own.
        Lines::SetHeight(Lines::Child(bg, "Scroll Mask"), bg_height - 84);
    }
}

void ReArrangeAchievementsScreen(Lines& lines) {
    lines.ReArrange("ReArrangeBackButton");
    engine::GameObject* window = Lines::Window("Achievements - Center");
    if (!window) return;
    lines.StickToTop(*window);
    const float d = lines.screenPercentageTop - lines.screenPercentageMiddle;
    engine::GameObject* bg = Lines::Child(window, "BG");
    if (!bg) return;
    // The same scheme as the journal with its own constants: d = 40 gives a height of 995 -
    // 53.0125 = 941.9875, y = -511.7375 and a mask of 862.9875. Here the factor on y is slightly
    // under half the one on the height, so the two must still be tuned as a pair.
    const float hb = d * 24.875f - 53.0125f;
    if (engine::RectTransform* rect = bg->rectTransform()) rect->SetAnchoredPosition({0, d * -12.375f - 16.7375f});
    Lines::SetHeight(bg, hb);
    engine::GameObject* mask = Lines::Child(bg, "Scroll Mask");
    Lines::SetHeight(mask, hb - 79);
    ScrollRegion* list = window->GetComponentInChildren<ScrollRegion>(true);
    // The scroll bar is measured from the mask, so both must exist; the background and the mask
    // have already been sized by now.
    if (!list || !mask) return;
    // Reads the height back after the mask was resized above, so this must stay below that call. A
    // mask of 862.9875 gives a bar of 832.9875.
    const float b = Lines::Height(*mask) - 30;
    list->ChangeScrollBarHeight(b);
    if (list->skippers_parent) {
        // Only the vertical scale follows the bar, as a straight line in b: 832.9875 gives about
        // 0.6279 + 0.0390 = 0.6669.
        list->skippers_parent->transform().SetLocalScale({1, b * 0.0007537688442211061f + 0.03899497487437076f, 1});
    }
}

// ------------------------------------------------------------ the combining screen and the saved creatures

void ReArrangeBreederNextButton(Lines& lines) {
    const bool side = Utils::is_tablet();
    if (engine::GameObject* window = Lines::Window("Breed - Next w back")) {
        // On a tablet the height is fixed at -1120 and the guide lines play no part; on a phone
        // PhoneReset receives the placement method as a pointer and runs it between its two
        // resets.
        side ? Lines::SideColumn(*window, -1120) : lines.PhoneReset(*window, &Lines::CenterBetweenBottomAndMiddle);
    }
    if (engine::GameObject* window = Lines::Window("Breed - Next")) {
        // Unlike the window above, this one keeps its own height on a tablet, as PlaceX changes
        // only x and the scale.
        side ? Lines::PlaceX(*window, true) : lines.PhoneReset(*window, &Lines::CenterBetweenBottomAndMiddle);
    }
}

void ReArrangeViewDetails(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Saved - View Details")) {
        Utils::is_tablet() ? Lines::SideColumn(*window, -1117) : lines.PhoneReset(*window, &Lines::CenterBetweenBottomAndMiddle);
    }
}

void ReArrangeDeleteEtc(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Saved - Delete Etc")) {
        Utils::is_tablet() ? Lines::SideColumn(*window, -1117) : lines.PhoneReset(*window, &Lines::CenterBetweenBottomAndMiddle);
    }
}

void ReArrangeNoneSaved(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Saved - None Saved")) {
        // On a tablet the height is asked of Utils instead of being a constant here; on a phone
        // this window belongs to the upper half, not the lower one like the button windows above.
        Utils::is_tablet() ? Lines::SideColumn(*window, Utils::GetBreedButtonsY())
                           : lines.PhoneReset(*window, &Lines::CenterBetweenMiddleAndTop);
    }
}

void ReArrangeShuffleButton(Lines&) {
    if (engine::GameObject* window = Lines::Window("Breed - Shuffle Button")) {
        // The phone layout uses no guide line at all, which is why the Lines parameter has no
        // name; it stays because each routine in the table needs the same signature.
        Utils::is_tablet() ? Lines::SideColumn(*window, Utils::GetShuffleButtonsY()) : Lines::AtOrigin(*window);
    }
}

// ------------------------------------------------------------ friends, trade and the arena

void ReArrangeWifiConnect(Lines& lines) {
    lines.ReArrange("ReArrangeBackButton");
    if (engine::GameObject* window = Lines::Window("Friends - Join List")) lines.CenterBetweenMiddleAndTop(*window);
}

void ReArrangeTradeStartScreen(Lines& lines) {
    lines.ReArrange("ReArrangeBackButton");
    if (engine::GameObject* window = Lines::Window("Trade - Center")) lines.CenterBetweenMiddleAndTop(*window);
}

void ReArrangeTradePickAnimals(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Trade - Animal Pick Buttons")) lines.CenterBetweenBottomAndMiddle(*window);
}

void ReArrangeArenaStartScreen(Lines& lines) {
    lines.ReArrange("ReArrangeBackButton");
    if (engine::GameObject* window = Lines::Window("Arena - Center")) lines.CenterBetweenMiddleAndTop(*window);
}

void ReArrangeArenaPickFighters(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Arena - Fighter Pick Buttons")) lines.CenterBetweenBottomAndMiddle(*window);
}

void ReArrangeArenaSearching(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Arena - Searching For Match")) lines.StickToMiddle(*window);
}

void ReArrangeArenaLightningBottomSnaps(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Arena - Snap Lightning Bottom Right")) lines.StickToBottomRight(*window);
    if (engine::GameObject* window = Lines::Window("Arena - Snap Lightning Bottom Left")) lines.StickToBottomLeft(*window);
}

void ReArrangeArenaLightningBolt(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Arena - Lightning")) lines.StickToMiddle(*window);
}

void ReArrangeArenaDecisionSection(Lines& lines) {
    engine::GameObject* window = Lines::Window("Arena - Decision Section");
    if (!window) return;
    // Measures how far the bottom guide line stands above 8.75 percent. At exactly 8.75 the two
    // parts sit at -43 and -595; at 12.75 the lift is 4 and they move to 98.5 - 43 = 55.5 and
    // 100.5 - 595 = -494.5. The factors differ, so their distance changes slightly with the lift.
    const float lift = lines.screenPercentageBottom - 8.75f;
    Lines::SetLocalY(Lines::Child(window, "Pick your animal"), lift * 24.625f - 43);
    Lines::SetLocalY(Lines::Child(window, "Pick a move"), lift * 25.125f - 595);
}

void ReArrangeArenaRoundOverButtons(Lines& lines) {
    if (engine::GameObject* window = Lines::Window("Arena - Round Over Bottom Buttons")) lines.StickToBottom(*window);
}

void ReArrangeArenaBackground(Lines&) {
    // Child passes a null parent through, so a missing window and a missing canvas both end at the
    // single test of rect below.
    engine::GameObject* canvas = Lines::Child(Lines::Window("Battle - 3D Elements"), "BackgroundCanvas");
    engine::RectTransform* rect = canvas ? canvas->rectTransform() : nullptr;
    if (!rect) return;
    const float width = rect->rect().width;
    const float height = rect->rect().height;
    // s becomes the longer side of the canvas and never less than 0. A canvas of 1080 x 1920 gives
    // a 1920 x 1920 gradient, a square at least as large as the canvas both ways.
    float s = width > 0 ? width : 0.0f;
    if (height > s) s = height;
    if (engine::GameObject* gradient = canvas->Find("Gradient")) {
        if (engine::RectTransform* image = gradient->rectTransform()) {
            image->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, s);
            image->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, s);
        }
    }
}

// The names are the keys under which the routines are registered, so renaming one means changing
// the callers that pass the string. The functions have internal linkage: a new routine that gets
// no entry here cannot be reached by name.
constexpr std::pair<std::string_view, ReArranger> kWindowRoutines[] = {
    {"ReArrangeMoreStuff", &ReArrangeMoreStuff},
    {"ReArrangeRewards", &ReArrangeRewards},
    {"ReArrangePopup", &ReArrangePopup},
    {"ReArrangeCreateUsernameScreen", &ReArrangeCreateUsernameScreen},
    {"ReArrangeJournalScreen", &ReArrangeJournalScreen},
    {"ReArrangeAchievementsScreen", &ReArrangeAchievementsScreen},
    {"ReArrangeBreederNextButton", &ReArrangeBreederNextButton},
    {"ReArrangeViewDetails", &ReArrangeViewDetails},
    {"ReArrangeDeleteEtc", &ReArrangeDeleteEtc},
    {"ReArrangeNoneSaved", &ReArrangeNoneSaved},
    {"ReArrangeShuffleButton", &ReArrangeShuffleButton},
    {"ReArrangeWifiConnect", &ReArrangeWifiConnect},
    {"ReArrangeTradeStartScreen", &ReArrangeTradeStartScreen},
    {"ReArrangeTradePickAnimals", &ReArrangeTradePickAnimals},
    {"ReArrangeArenaStartScreen", &ReArrangeArenaStartScreen},
    {"ReArrangeArenaPickFighters", &ReArrangeArenaPickFighters},
    {"ReArrangeArenaSearching", &ReArrangeArenaSearching},
    {"ReArrangeArenaLightningBottomSnaps", &ReArrangeArenaLightningBottomSnaps},
    {"ReArrangeArenaLightningBolt", &ReArrangeArenaLightningBolt},
    {"ReArrangeArenaDecisionSection", &ReArrangeArenaDecisionSection},
    {"ReArrangeArenaRoundOverButtons", &ReArrangeArenaRoundOverButtons},
    {"ReArrangeArenaBackground", &ReArrangeArenaBackground},
};

// The lambda runs while static objects are initialised, and the bool exists only to trigger it.
// The table is constexpr, so it is complete before this loop reads it.
[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& [name, arrange] : kWindowRoutines) RegisterReArranger(name, arrange);
    return true;
}();

}  // namespace

// ------------------------------------------------------------ placement helpers

void DebugCanvasLines::PhoneReset(engine::GameObject& object,
                                  void (DebugCanvasLines::*place)(engine::GameObject&) const) const {
    // Clears what SideColumn or PlaceX may have left behind when the layout was a tablet's: x and
    // z return to 0 and, after the placement, the scale to 1. The height is carried over
    // unchanged, which leaves the vertical position to `place`.
    const glm::vec3 at = object.transform().localPosition();
    object.transform().SetLocalPosition({0, at.y, 0});
    (this->*place)(object);
    object.transform().SetLocalScale({1, 1, 1});
}

// Takes x and the uniform scale from Utils and only y from the caller, so windows placed here
// share one column. It overwrites the whole local position, z included.
void DebugCanvasLines::SideColumn(engine::GameObject& object, float y) {
    const float scale = Utils::GetButtonsScale();
    object.transform().SetLocalPosition({Utils::GetButtonsX(), y, 0});
    object.transform().SetLocalScale({scale, scale, scale});
}

// Works both ways: with side false it undoes the column by setting x to 0 and the scale to 1.
// Height and depth are kept, so (300, -500, 2) becomes (0, -500, 2).
void DebugCanvasLines::PlaceX(engine::GameObject& object, bool side) {
    const glm::vec3 at = object.transform().localPosition();
    const float scale = side ? Utils::GetButtonsScale() : 1.0f;
    object.transform().SetLocalPosition({side ? Utils::GetButtonsX() : 0.0f, at.y, at.z});
    object.transform().SetLocalScale({scale, scale, scale});
}

void DebugCanvasLines::AtOrigin(engine::GameObject& object) {
    object.transform().SetLocalPosition({0, 0, 0});
    object.transform().SetLocalScale({1, 1, 1});
}

// Gives null both when there is no WindowControl and when it has no such window, so callers need
// one test. The routines here use the raw pointer at once and do not keep it.
engine::GameObject* DebugCanvasLines::Window(std::string_view name) {
    const WindowControl* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// A null parent gives null, which lets lookups be nested without a test between them.
engine::GameObject* DebugCanvasLines::Child(engine::GameObject* parent, std::string_view name) {
    return parent ? parent->Find(name) : nullptr;
}

// Keeps x but sets z to 0, unlike PlaceX, which keeps z. A null object is ignored so that the
// result of Child can be passed straight in.
void DebugCanvasLines::SetLocalY(engine::GameObject* object, float y) {
    if (!object) return;
    const glm::vec3 at = object->transform().localPosition();
    object->transform().SetLocalPosition({at.x, y, 0});
}

// Does nothing for a null object or for one without a RectTransform; the width is left alone.
void DebugCanvasLines::SetHeight(engine::GameObject* object, float height) {
    if (engine::RectTransform* rect = object ? object->rectTransform() : nullptr) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    }
}

// An object without a RectTransform counts as 0 high, so a caller cannot tell it from one that is
// really flat.
float DebugCanvasLines::Height(const engine::GameObject& object) {
    const engine::RectTransform* rect = object.rectTransform();
    return rect ? rect->rect().height : 0.0f;
}

}  // namespace zorbel
