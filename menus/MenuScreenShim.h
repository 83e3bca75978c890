/*
 * Switches between the menu and a full screen by turning menu parts off and starting the way back.
 * Entering shows the header and deactivates two menu objects; leaving does not reactivate them
 * itself but ends in DelayedReturnToMenu. Controllers are found through their Instance and skipped
 * when null.
 */
#pragma once
// Stands in for the main menu's own way into and out of a full screen until it lands.
#include "core/MainController.h"
#include "core/RestartClip.h"
#include "framework/GradientController.h"
#include "menus/MenuController.h"

#include <functional>
#include <string>

namespace zorbel {

inline void EnterScreenFromMenu(const std::string& header, const std::function<void()>&) {
    if (MainController* hub = MainController::Instance.get()) {
        hub->FullShowHeader(header, hub->GetHeaderCol(header_text_col_t::white_header_text), "");
    }
    MenuController* menu = MenuController::Instance.get();
    if (menu == nullptr) return;
    if (menu->menu_time_and_cogs) menu->menu_time_and_cogs->SetActive(false);
    if (menu->menu_bottom) menu->menu_bottom->SetActive(false);
}

inline void LeaveScreenForMenu(float delay) {
    MenuController* menu = MenuController::Instance.get();
    // The menu is tested here and again at the end, not with an early return, so the clip and the
    // gradient are still handled without it.
    if (menu && menu->generic_back_to_menu_button) menu->generic_back_to_menu_button->SetActive(false);
    if (const MainController* hub = MainController::Instance.get(); hub && hub->animal_name) {
        RestartClip(hub->animal_name->gameObject().parent(), "Animal Name - Disappear");
    }
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    if (menu) menu->DelayedReturnToMenu(delay);
}

}  // namespace zorbel
