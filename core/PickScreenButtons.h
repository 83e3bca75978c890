#pragma once
// A button that a screen above the combining screen shows beside the dad and
// mom picks once a combination was counted (the shuffle button). The screen
// registers it from its own file (ZORBEL_SHOWS_ON_THE_PICKS below), so the
// picks show it without knowing that screen.
#include "engine/scene/Reflection.h"

namespace zorbel {

using PickScreenButton = void (*)();
// Done at start-up by ZORBEL_SHOWS_ON_THE_PICKS; one button, a second is refused (false).
bool RegisterPickScreenButton(PickScreenButton show);
// Shows the registered button; nothing happens while none is registered.
void ShowPickScreenButton();

}  // namespace zorbel

// In the .cpp of the screen that owns the button, outside any namespace.
#define ZORBEL_SHOWS_ON_THE_PICKS(Function)                                                                 \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_pick_screen_button_, __COUNTER__) =             \
        ::zorbel::RegisterPickScreenButton(Function);                                                       \
    }
