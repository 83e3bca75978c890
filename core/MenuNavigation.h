#pragma once
// What the screens below the menu in the layers (the combining screen, the
// saved grid, the result, the arena, the trade, the join list) ask of it: the
// way back, the one shared back button, the username gate and the saved
// creatures' grid with its bar. The menu implements it and registers from its
// own file (ZORBEL_NAVIGATES_MENU below); a screen reaches it through
// `Menu()`, so it leads to and from the menu without knowing it.
#include "core/BackButtonColor.h"
#include "core/BreederState.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Reflection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace zorbel {

class MenuNavigation {
public:
    enum class menu_button_icon : int32_t { home = 0, back = 1 };
    // The screen the username screen opens once a name is accepted.
    enum class username_creation_context_t : int32_t { arena = 0, rewards = 1, trade = 2 };
    // Whose colours the saved grid's sort and search bar wears.
    enum class sort_coloring : int32_t { saved_creatures = 0, arena = 1, trade = 2 };
    enum class none_saved_text : int32_t { none_saved = 0, no_search_results = 1 };
    static constexpr const char* none_saved_window = "Saved - None Saved";

    virtual ~MenuNavigation() = default;

    // --- The menu itself.
    virtual bool IsMenuOpen() const = 0;
    virtual void FullyHideMenuElements() = 0;
    virtual void RedrawCountdownText() = 0;
    // Tears down what any screen left and shows the menu again after `delay` seconds.
    virtual void DelayedReturnToMenu(float delay) = 0;

    // --- A full screen's way in and out.
    // The username screen first while no name is stored, else `show_screen`.
    virtual void EnterScreenNeedingName(const std::string& header, username_creation_context_t context,
                                        const std::function<void()>& show_screen) = 0;
    // The back button and the header go, and the menu returns after `delay`.
    virtual void LeaveScreenForMenu(float delay) = 0;
    virtual void PlayHeaderDisappear() = 0;
    virtual void ShowMoreStuffMenuButton(menu_button_icon icon, menu_button_text_col_t menu_button_text_col,
                                         std::function<void()> on_back_pressed) = 0;
    virtual void HideMoreStuffMenuButton() = 0;
    virtual std::shared_ptr<const engine::Sprite> IconSprite(menu_button_icon icon) const = 0;

    // --- The saved creatures' grid and its bar.
    virtual void ShowSavedCreatures(float delay, std::string header, std::function<void()> on_complete,
                                    breeder_state_t set_state, engine::Color header_col) = 0;
    virtual void GenericCloseSavedAnimals(bool pop_sfx) = 0;
    virtual void ShowSortButton(sort_coloring coloring) = 0;
    virtual void RecolorSortAndSearchButtons() = 0;
    virtual void RecolorViewDetailsButton() = 0;
    virtual void SetOpacityOnViewDetailsButton(float set_to) = 0;
    virtual void ShowNoneSavedText(none_saved_text text_type) = 0;
};

// This World's menu; null while none is bound or none registered.
MenuNavigation* Menu();
// Back to the menu after `delay` seconds; nothing happens while no menu is bound.
void GoBackToMenu(float delay);

using MenuLookup = MenuNavigation* (*)();
// Done at start-up by ZORBEL_NAVIGATES_MENU; one menu, a second is refused (false).
bool RegisterMenu(MenuLookup lookup);

}  // namespace zorbel

// In the menu's .cpp, outside any namespace: `Function` returns this World's menu.
#define ZORBEL_NAVIGATES_MENU(Function)                                                                     \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_menu_, __COUNTER__) =                           \
        ::zorbel::RegisterMenu(Function);                                                                   \
    }
