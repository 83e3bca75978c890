#pragma once
// The main menu. For now a stand-in window that start-up shows when it is
// done, in a first-run form on a fresh install; the real menu, its settings
// labels and navigation fill this class in.
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <memory>

namespace zorbel {

class MenuController : public engine::Component {
    ENGINE_COMPONENT(MenuController, engine::Component)

public:
    static inline thread_local engine::Ref<MenuController> Instance;

    static constexpr const char* menu_window = "Menu - Main";

    // True while the main menu is shown.
    bool menu_open = false;

    void Init();
    void ShowMenu(bool first_playthrough_menu);
    void FullyHideMenuElements();

    // The settings labels, redrawn on start-up and on a language change.
    void RedrawMusicButton();
    void RedrawSFXButton();
    void RedrawLanguageButton();
    void RedrawShowErrorLog();

    enum class header_text_col_t : int32_t { dark_header_text = 0, white_header_text = 1 };
    std::shared_ptr<const engine::Sprite> spr_icon_home;
    std::shared_ptr<const engine::Sprite> spr_icon_back;
    // Create (and the first-run form's Begin): to the combining screen.
    void PressCreateCreatures();
    // Tears down what a screen left and shows the menu again after `delay` seconds.
    void DelayedReturnToMenu(float delay);
    // The roster countdown line (the menu's clock and cogs are still to come).
    void RedrawCountdownText();

    static void Reflect(engine::TypeBuilder<MenuController>& type) {
        type.Method("PressCreateCreatures", &MenuController::PressCreateCreatures);
    }
};

}  // namespace zorbel
