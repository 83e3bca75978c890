#include "menus/MenuController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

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

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MenuController);
