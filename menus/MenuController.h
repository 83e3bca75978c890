#pragma once
// The main menu. For now a stand-in window that start-up shows when it is
// done, in a first-run form on a fresh install; the real menu, its settings
// labels and navigation fill this class in.
#include "engine/scene/Component.h"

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
};

}  // namespace zorbel
