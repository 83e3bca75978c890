// The arena's screens around a match: the fighter pick and the start screen.
// The start screen and the pick on the saved-creature grid come with the
// menu's grid states; until then a way back to them leads to the menu.
#include "multiplayer/ArenaControl.h"

#include "core/MainController.h"
#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"

namespace zorbel {

void ArenaControl::DelayedShowPickFighters(float delay) {
    added_fighters = {-1, -1, -1};
    if (MenuController* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(delay);
}

void ArenaControl::DelayedReturnToArenaScreen(float delay) {
    if (MenuController* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(delay);
}

void ArenaControl::ShowMainArenaScreen() {}

void ArenaControl::HideFighterSelectEntirely() {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    windows->DestroyWindow("Friends - Waiting For Selection");
    windows->DestroyWindow("Arena - Fighter Pick Graphics");
}

void ArenaControl::BeginHideFighterPickElementsAnimation(bool) {
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow("Arena - Fighter Pick Buttons");
}

}  // namespace zorbel
