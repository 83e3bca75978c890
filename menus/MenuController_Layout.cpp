// The menu's own re-arranging routines: its clock and buttons along the
// guide lines or in the tablet's side column, and the shared back button.
#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"
#include "framework/ScreenResolutionUtils.h"
#include "menus/MenuController.h"

namespace zorbel {
namespace {

using Lines = DebugCanvasLines;
using Utils = ScreenResolutionUtils;

void ReArrangeMenuBottom(Lines& lines) {
    const MenuController& menu = Lines::Bound<MenuController>("MenuController");
    const bool side = Utils::is_tablet();
    if (engine::GameObject* clock = menu.menu_time_and_cogs.get()) {
        side ? Lines::SideColumn(*clock, Utils::GetMenuCountdownY())
             : lines.PhoneReset(*clock, &Lines::CenterBetweenBottomAndMiddle);
    }
    if (engine::GameObject* buttons = menu.menu_bottom.get()) {
        side ? Lines::SideColumn(*buttons, Utils::GetMenuCentralButtonsY())
             : lines.PhoneReset(*buttons, &Lines::CenterBetweenMiddleAndTop);
    }
}

void ReArrangeMenuTop(Lines&) {
    if (engine::GameObject* top = Lines::Bound<MenuController>("MenuController").menu_top.get()) Lines::PlaceX(*top, Utils::is_tablet());
}

// The back button every screen reached from the menu shows, between the bottom and the middle line.
void ReArrangeBackButton(Lines& lines) {
    if (engine::GameObject* back = Lines::Bound<MenuController>("MenuController").generic_back_to_menu_button.get()) {
        lines.CenterBetweenBottomAndMiddle(*back);
    }
}

}  // namespace
}  // namespace zorbel

ZORBEL_RE_ARRANGER("ReArrangeMenuBottom", &zorbel::ReArrangeMenuBottom);
ZORBEL_RE_ARRANGER("ReArrangeMenuTop", &zorbel::ReArrangeMenuTop);
ZORBEL_RE_ARRANGER("ReArrangeBackButton", &zorbel::ReArrangeBackButton);
