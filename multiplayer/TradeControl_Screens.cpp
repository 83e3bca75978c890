// The trade's way in from the menu and back to it. The start screen itself
// comes with the trade's screens; until then it is its header and the shared
// back button.
#include "core/MainController.h"
#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/TradeControl.h"

namespace zorbel {

void TradeControl::GotoTradeScreen(float delay) { StartRoutine(DelayedGotoTradeScreen(delay)); }

engine::Routine TradeControl::DelayedGotoTradeScreen(float delay) {
    co_await engine::Wait(delay);
    if (auto* menu = MenuController::Instance.get()) {
        menu->EnterScreenNeedingName(Translated("TRADE"), MenuController::username_creation_context_t::trade,
                                     [this] { ShowMainTradeScreen(); });
    }
}

void TradeControl::ShowMainTradeScreen() {
    if (auto* menu = MenuController::Instance.get()) {
        menu->ShowMoreStuffMenuButton(MenuController::menu_button_icon::home,
                                      MenuController::menu_button_text_col_t::trade_blue, [this] { ExitTradeScreen(); });
    }
    if (auto* hub = MainController::Instance.get()) {
        hub->HideBreedButtonsAndClearSavedAnimals();
        if (hub->bg_circle) hub->bg_circle->SetActive(false);
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeTradeStartScreen");
    }
}

void TradeControl::ExitTradeScreen() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow("Trade - Center");
    if (auto* menu = MenuController::Instance.get()) menu->LeaveScreenForMenu(1);
}

void TradeControl::HideAnimalSelectEntirely() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow("Trade - Animal Pick Graphics");
    if (auto* hub = MainController::Instance.get()) {
        hub->HideBreedButtonsAndClearSavedAnimals();
        if (hub->bg_circle) hub->bg_circle->SetActive(false);
        if (hub->animal_name) hub->animal_name->gameObject().parent()->SetActive(false);
    }
}

}  // namespace zorbel
