#pragma once
// The main menu. For now a stand-in window that start-up shows when it is
// done, in a first-run form on a fresh install; the real menu, its settings
// labels and navigation fill this class in.
#include "core/HeaderText.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace zorbel {

class MenuController : public engine::Component {
    ENGINE_COMPONENT(MenuController, engine::Component)

public:
    static inline thread_local engine::Ref<MenuController> Instance;

    static constexpr const char* menu_window = "Menu - Main";

    // The shared back button's colours and icons.
    enum class menu_button_text_col_t : int32_t {
        arena_red = 0,
        legacy_yellow = 1,
        achievements_orange = 2,
        default_blue = 3,
        trade_blue = 4,
    };
    enum class menu_button_icon : int32_t { home = 0, back = 1 };

    // True while the main menu is shown.
    bool menu_open = false;

    // The menu's groups that the layout places, its shared back button and its
    // eight buttons (scene objects of the menu screen; unset until it has them).
    engine::Ref<engine::GameObject> menu_top;
    engine::Ref<engine::GameObject> menu_bottom;
    engine::Ref<engine::GameObject> menu_time_and_cogs;
    engine::Ref<engine::GameObject> generic_back_to_menu_button;
    engine::Ref<engine::GameObject> menu_button_create, menu_button_saved, menu_button_trade, menu_button_legacy,
        menu_button_arena, menu_button_almanac, menu_button_achieves, menu_button_more;
    std::array<const engine::Ref<engine::GameObject>*, 8> MenuButtons() const {
        return {&menu_button_create, &menu_button_saved,   &menu_button_trade,    &menu_button_legacy,
                &menu_button_arena,  &menu_button_almanac, &menu_button_achieves, &menu_button_more};
    }

    void Init();
    void ShowMenu(bool first_playthrough_menu);
    void FullyHideMenuElements();
    // Stops the menu video as a full screen opens.
    void HideMenuCenter();

    // The settings popup's switch labels.
    engine::Ref<engine::Text> settings_music_label;
    engine::Ref<engine::Text> settings_sfx_label;

    // The settings cog, the videos entry, the debug entry and the sound switches.
    void PressSettingsCog();
    void PressVideos();
    void PressDebugMode();
    void PressEnableDisableMusic();
    void PressEnableDisableSFX();

    // The settings labels, redrawn on start-up and on a language change.
    void RedrawMusicButton();
    void RedrawSFXButton();
    void RedrawLanguageButton();
    void RedrawShowErrorLog();

    using header_text_col_t = zorbel::header_text_col_t;
    std::shared_ptr<const engine::Sprite> spr_icon_home;
    std::shared_ptr<const engine::Sprite> spr_icon_back;
    // Create (and the first-run form's Begin): to the combining screen.
    void PressCreateCreatures();
    // Tears down what a screen left and shows the menu again after `delay` seconds.
    void DelayedReturnToMenu(float delay);
    // The shared back button of every full screen (its styling comes with the menu's screens).
    void ShowMoreStuffMenuButton(menu_button_icon icon, menu_button_text_col_t menu_button_text_col,
                                 std::function<void()> on_back_pressed);
    void HideMoreStuffMenuButton();
    void PressExitMoreStuff();
    std::function<void()> on_more_stuff_back_pressed;
    // The saved list recolours its sort, search and details buttons to the
    // selected creature; they come with the saved list.
    void RecolorSortAndSearchButtons();
    void RecolorViewDetailsButton();
    // Each menu clip recolours the menu's elements with its two colours; they come with the real menu.
    void RecolorMenuElementsOnVideoChanged(const engine::Color& a, const engine::Color& b);
    // The roster countdown line (the menu's clock and cogs are still to come).
    void RedrawCountdownText();

    static void Reflect(engine::TypeBuilder<MenuController>& type) {
        type.Field("menu_top", &MenuController::menu_top)
            .Field("menu_bottom", &MenuController::menu_bottom)
            .Field("menu_time_and_cogs", &MenuController::menu_time_and_cogs)
            .Field("generic_back_to_menu_button", &MenuController::generic_back_to_menu_button)
            .Field("settings_music_label", &MenuController::settings_music_label)
            .Field("settings_sfx_label", &MenuController::settings_sfx_label)
            .Method("PressSettingsCog", &MenuController::PressSettingsCog)
            .Method("PressVideos", &MenuController::PressVideos)
            .Method("PressDebugMode", &MenuController::PressDebugMode)
            .Method("PressEnableDisableMusic", &MenuController::PressEnableDisableMusic)
            .Method("PressEnableDisableSFX", &MenuController::PressEnableDisableSFX)
            .Method("PressCreateCreatures", &MenuController::PressCreateCreatures);
    }
};

}  // namespace zorbel
