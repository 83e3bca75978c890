#pragma once
// The way back to the main menu. The menu registers it from its own file
// (ZORBEL_GOES_BACK_TO_MENU below), so a screen below the menu in the layers
// (the arena, the trade) ends there without knowing the menu.
#include "engine/scene/Reflection.h"

namespace zorbel {

using MenuReturn = void (*)(float delay);
// Done at start-up by ZORBEL_GOES_BACK_TO_MENU; one way back, a second is refused (false).
bool RegisterMenuReturn(MenuReturn back);
// Back to the menu after `delay` seconds; nothing happens while no menu is bound.
void GoBackToMenu(float delay);

}  // namespace zorbel

// In the menu's .cpp, outside any namespace.
#define ZORBEL_GOES_BACK_TO_MENU(Function)                                                                  \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_menu_return_, __COUNTER__) =                    \
        ::zorbel::RegisterMenuReturn(Function);                                                             \
    }
