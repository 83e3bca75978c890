#pragma once
// The main menu and the way around the game from it. The menu is a set of
// scene objects over the creature picture area: its top (the title), its
// bottom (the eight buttons, or Begin and the welcome text on the very first
// start) and the clock-and-cogs group. A press leaves the menu through its
// gate (the press flag, and for some screens the saved creatures or the
// platform), the hide transition and a hand-over 1.1 s later; every screen
// comes back through DelayedReturnToMenu, which tears down whatever any
// screen left. Every full screen shows the one shared back button. The
// screens below the menu in the layers reach it as their MenuNavigation.
//
// Also here, by topic: the More Stuff screen (MenuController_MoreStuff.cpp),
// the settings popup's lines (MenuController_Settings.cpp) and the username
// screen (MenuController_Username.cpp).
#include "core/BreederState.h"
#include "core/HeaderText.h"
#include "core/MenuNavigation.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorbel {

class MenuController : public engine::Component, public MenuNavigation {
    ENGINE_COMPONENT(MenuController, engine::Component)

public:
    static inline thread_local engine::Ref<MenuController> Instance;

    using header_text_col_t = zorbel::header_text_col_t;
    using menu_button_text_col_t = zorbel::menu_button_text_col_t;

    static constexpr const char* clip_button_show = "Menu Button New - show";
    static constexpr const char* clip_button_hide = "Menu Button New - hide";
    static constexpr float cascade_step = 0.07f;
    static constexpr float cascade_settle = 1.5f;
    // Every press that leaves the menu hands over this long after it.
    static constexpr float hand_over_delay = 1.1f;

    // --- The menu (scene references).
    bool menu_open = false;
    bool menu_buttons_can_be_pressed = false;
    engine::Ref<engine::GameObject> generic_back_to_menu_button;
    engine::Ref<engine::GameObject> menu_top;
    engine::Ref<engine::GameObject> menu_bottom;
    engine::Ref<engine::GameObject> menu_time_and_cogs;
    engine::Ref<engine::GameObject> settings_cog;
    std::vector<engine::Ref<engine::Image>> menu_letters_colorize;
    std::vector<engine::Ref<engine::Image>> sparkles_col1;
    std::vector<engine::Ref<engine::Image>> sparkles_col2;
    engine::Ref<engine::Text> countdown_text;
    std::shared_ptr<const engine::Sprite> spr_icon_home;
    std::shared_ptr<const engine::Sprite> spr_icon_back;
    std::function<void()> on_more_stuff_back_pressed;
    engine::Ref<engine::GameObject> menu_button_create, menu_button_saved, menu_button_trade, menu_button_arena,
        menu_button_almanac, menu_button_legacy, menu_button_achieves, menu_button_more;
    engine::Ref<engine::GameObject> menu_button_BEGIN;
    engine::Ref<engine::GameObject> menu_welcome_text;

    std::array<const engine::Ref<engine::GameObject>*, 8> MenuButtons() const {
        return {&menu_button_create, &menu_button_saved,   &menu_button_trade,    &menu_button_arena,
                &menu_button_almanac, &menu_button_legacy, &menu_button_achieves, &menu_button_more};
    }

    void Init();
    void ShowMenu(bool first_playthrough_menu);
    engine::Routine CascadeMenuButtons(std::string animation);
    void StartHideMenuTransition();
    void FullyHideMenuElements() override;
    void HideMenuCenter();
    void RecolorMenuElementsOnVideoChanged(engine::Color color_A, engine::Color color_B);
    void RedrawCountdownText() override;
    bool IsMenuOpen() const override { return menu_open; }

    // The eight gated presses.
    void PressCreateCreatures();
    void PressViewSavedCreatures();
    void PressTrade();
    void PressArena();
    void PressJournal();
    void PressRewards();
    void PressAchievments();
    void PressMoreStuff();
    // Ungated: each opens a popup.
    void PressVideos();
    void PressShiny();
    void PressSettingsCog();

    // Tears down what any screen left and shows the menu again after `delay` seconds.
    void DelayedReturnToMenu(float delay) override;
    void ShowMoreStuffMenuButton(menu_button_icon icon, menu_button_text_col_t menu_button_text_col,
                                 std::function<void()> on_back_pressed) override;
    void HideMoreStuffMenuButton() override;
    std::shared_ptr<const engine::Sprite> IconSprite(menu_button_icon icon) const override;
    void PressExitMoreStuff();
    // What every full screen does as it opens: the menu's video, its clock and
    // cogs and its buttons go.
    void HideMenuBehindScreen();
    // A full screen's opening: the menu hidden, the screen's header in white.
    void EnterFullScreen(const std::string& header);
    // The same for a screen that needs the player's name: the username screen
    // first while none is stored, else the screen itself (`show_screen`).
    void EnterScreenNeedingName(const std::string& header, username_creation_context_t context,
                                const std::function<void()>& show_screen) override;
    // What every full screen's way back does: the back button and the header
    // go, the background turns to the menu's, and the menu returns after `delay`.
    void LeaveScreenForMenu(float delay) override;
    // The shared header's exit clip.
    void PlayHeaderDisappear() override;

    // --- More Stuff (MenuController_MoreStuff.cpp).
    static constexpr const char* more_stuff_window = "More Stuff - Center";
    void ShowMoreStuffScreen(float delay);
    engine::Routine DelayedShowMoreStuff(float delay);
    engine::Routine CascadeMoreStuffButtons(std::string animation);
    void HideMoreStuffScreen();
    void ExitMoreStuffScreen();
    void PressMoreAppsByCreator();
    void PressTransfer();
    void PressCommunity();

    // --- Settings (MenuController_Settings.cpp).
    engine::Ref<engine::Text> text_music_disabled;
    engine::Ref<engine::Text> text_sfx_disabled;
    engine::Ref<engine::Text> text_language;
    engine::Ref<engine::Text> text_show_error_log;
    void PressEnableDisableMusic();
    void PressEnableDisableSFX();
    void ToggleShowErrorLog();
    void RedrawMusicButton();
    void RedrawSFXButton();
    void RedrawShowErrorLog();
    void RedrawLanguageButton();
    void PressDebugMode();
    void PressViewPrivacyPolicy();
    void PressManagePrivacySettings();

    // --- The username screen (MenuController_Username.cpp).
    static constexpr const char* username_window = "Arena - New Username";
    static constexpr const char* username_buttons_window = "Arena - New Username Buttons";
    username_creation_context_t username_creation_context = username_creation_context_t::arena;
    void ShowCreateUsernameScreen(username_creation_context_t context);
    void UsernameInputUpdated();
    void PressContinueOnUsernameScreen();
    void PressHomeOnUsernameScreen();
    engine::Routine RegisterUsername();

    // --- The saved creatures screen (MenuController_Saved.cpp).
    static constexpr const char* view_details_window = "Saved - View Details";
    static constexpr const char* sort_by_window = "Saved - Sort By";
    static constexpr const char* delete_etc_window = "Saved - Delete Etc";
    sort_coloring curr_sort_coloring = sort_coloring::saved_creatures;
    void ShowSavedCreatures(float delay, std::string header, std::function<void()> on_complete,
                            breeder_state_t set_state, engine::Color header_col) override;
    engine::Routine DelayedShowSavedCreatures(float delay, std::string header, std::function<void()> on_complete,
                                              breeder_state_t set_state, engine::Color header_col);
    void ShowStatsButtons();
    void CreateViewDetailsButton();
    void SetOpacityOnViewDetailsButton(float set_to) override;
    void RecolorSortAndSearchButtons() override;
    void RecolorViewDetailsButton() override;
    void ShowSortButton(sort_coloring coloring) override;
    // The sort bar's search field was left: a new phrase re-sorts the saved creatures.
    void FinishedSearchEditString();
    void PressSort();
    void PressViewSavedAnimalStats();
    // The saved view's VIEW DETAILS or ARENA STATS while the creature on show
    // is one whose record could not be read: they open its empty record.
    bool OpensUnreadableDetails(const engine::GameObject& button) const;
    void PressBackOutOfSavedInfobar();
    void BackOutOfSavedInfobar();
    void PressDeleteSavedAnimal();
    void DeleteCurrAnimal();
    // Removes one saved creature everywhere, by the id it is given (the trade
    // calls it for each creature given away); a failed step is logged and told.
    void DeleteSavedAnimal(const std::string& animal_name);
    void ShowNoneSavedText(none_saved_text text_type) override;
    void BackOutOfSavedScreen();
    void GenericCloseSavedAnimals(bool pop_sfx) override;

    static void Reflect(engine::TypeBuilder<MenuController>& type);

private:
    // The press flag, shown on the buttons: a button that would ignore a tap shows disabled.
    void SetMenuButtonsPressable(bool pressable);
    // A gated press that passed: the hide transition and the background's turn.
    void LeaveMenu(const engine::Gradient& gradient);
    engine::Routine ReturnToMenu(float delay);
    void PlayOnButtons(std::initializer_list<const engine::Ref<engine::GameObject>*> buttons,
                       const std::string& animation) const;
};

}  // namespace zorbel
