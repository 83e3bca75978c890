// The arena's screens around a match: its way in from the menu, the start
// screen, the fighter pick and the ways back. The start screen and the pick on
// the saved-creature grid come with the arena's screens; until then the start
// screen is its header and the shared back button, and a way back to them
// leads to the menu.
#include "multiplayer/ArenaControl.h"

#include "core/MainController.h"
#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"

namespace zorbel {

void ArenaControl::GotoArenaScreen(float delay) { StartRoutine(DelayedGotoArenaScreen(delay)); }

engine::Routine ArenaControl::DelayedGotoArenaScreen(float delay) {
    co_await engine::Wait(delay);
    if (auto* menu = MenuController::Instance.get()) {
        menu->EnterScreenNeedingName(Translated("ARENA"), MenuController::username_creation_context_t::arena,
                                     [this] { ShowMainArenaScreen(); });
    }
}

void ArenaControl::ShowMainArenaScreen() {
    if (auto* menu = MenuController::Instance.get()) {
        menu->ShowMoreStuffMenuButton(MenuController::menu_button_icon::home,
                                      MenuController::menu_button_text_col_t::arena_red, [this] { ExitArenaScreen(); });
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeArenaStartScreen");
    }
    if (auto* hub = MainController::Instance.get()) {
        hub->HideBreedButtonsAndClearSavedAnimals();
        if (hub->bg_circle) hub->bg_circle->SetActive(false);
    }
}

void ArenaControl::ExitArenaScreen() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow("Arena - Center");
    if (auto* menu = MenuController::Instance.get()) menu->LeaveScreenForMenu(1);
}

void ArenaControl::DelayedShowPickFighters(float delay) {
    added_fighters = {-1, -1, -1};
    if (MenuController* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(delay);
}

void ArenaControl::DelayedReturnToArenaScreen(float delay) {
    if (MenuController* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(delay);
}

void ArenaControl::HideFighterSelectEntirely() {
    if (WindowControl* windows = WindowControl::Instance.get()) {
        windows->DestroyWindow("Friends - Waiting For Selection");
        windows->DestroyWindow("Arena - Fighter Pick Graphics");
    }
    if (auto* hub = MainController::Instance.get()) {
        hub->HideBreedButtonsAndClearSavedAnimals();
        if (hub->bg_circle) hub->bg_circle->SetActive(false);
        if (hub->animal_name) hub->animal_name->gameObject().parent()->SetActive(false);
    }
}

void ArenaControl::BeginHideFighterPickElementsAnimation(bool) {
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow("Arena - Fighter Pick Buttons");
}

}  // namespace zorbel
