#pragma once
// The colours of the menu's one shared back button, which every full screen
// shows (MenuNavigation::ShowMoreStuffMenuButton): a screen that only names
// its colour needs nothing else of the menu.
#include <cstdint>

namespace zorbel {

enum class menu_button_text_col_t : int32_t {
    arena_red = 0,
    legacy_yellow = 1,
    achievements_orange = 2,
    default_blue = 3,
    trade_blue = 4,
};

}  // namespace zorbel
