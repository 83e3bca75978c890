#include "menus/MenuController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "core/MainController.h"
#include "framework/GradientController.h"

namespace zorbel {

void MenuController::Init() {}

void MenuController::ShowMenu(bool first_playthrough_menu) {
    auto* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    windows->CreateWindow(menu_window, WindowControl::window_positioning::right_before_popup);
    menu_open = true;
    engine::GameObject* window = windows->GetWindow(menu_window).get();
    if (window == nullptr) return;
    if (engine::GameObject* title = window->Find("Title")) {
        if (auto* text = title->GetComponent<engine::Text>()) {
            const char* english = first_playthrough_menu ? "WELCOME TO ZORBEL" : "MAIN MENU";
            auto* translations = TranslationControl::Instance.get();
            text->SetText(translations ? translations->TranslateSimple(english) : english);
        }
    }
    // The first-run form offers Begin alone; it leads where Create does.
    if (engine::GameObject* buttons = window->Find("Buttons")) buttons->SetActive(!first_playthrough_menu);
    if (engine::GameObject* begin = window->Find("BEGIN")) begin->SetActive(first_playthrough_menu);
    if (auto* translations = TranslationControl::Instance.get()) translations->TranslateMenuElements();
}

void MenuController::FullyHideMenuElements() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(menu_window);
    menu_open = false;
}

void MenuController::RedrawMusicButton() {}
void MenuController::RedrawSFXButton() {}
void MenuController::RedrawLanguageButton() {}
void MenuController::RedrawShowErrorLog() {}

void MenuController::PressCreateCreatures() {
    // A second tap during the hand-over must not start the screen twice.
    if (!menu_open) return;
    menu_open = false;
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientDad(1);
    if (auto* hub = MainController::Instance.get()) hub->GoToDadScreen(1.1f);
}

void MenuController::DelayedReturnToMenu(float delay) {
    StartRoutine([](MenuController* menu, float wait) -> engine::Routine {
        co_await engine::Wait(wait);
        if (auto* hub = MainController::Instance.get()) hub->HideBreedButtonsAndClearSavedAnimals();
        menu->ShowMenu(false);
    }(this, delay));
}

void MenuController::RedrawCountdownText() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MenuController);
