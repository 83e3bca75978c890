// The saved grids' sort popup and search field, and the rebuild of the grid
// they start, in the saved view, the arena's fighter pick and the trade's
// offer pick alike.
#include "framework/PopupController.h"

#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/SavedGridControl.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenReading.h"
#include "engine/ui/Text.h"
#include "framework/ColorSchemeControl.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/TradeControl.h"

#include <array>
#include <string_view>

namespace zorbel {
namespace {

constexpr const char* kSortByWindow = "Popup - Sort By";
constexpr float kSortByHeight = 1725;

struct SortOption {
    std::string_view value;  // the stored "sort_by"
    const char* child;
    const char* label;
};
constexpr std::array<SortOption, 7> kSortOptions{{
    {"", "Default", "DEFAULT"},
    {"newest", "Newest", "NEWEST"},
    {"oldest", "Oldest", "OLDEST"},
    {"most_stars", "Highest Stars", "HIGHEST STARS"},
    {"least_stars", "Lowest Stars", "LOWEST STARS"},
    {"highest_level", "Highest Level", "HIGHEST LEVEL"},
    {"lowest_level", "Lowest Level", "LOWEST LEVEL"},
}};

engine::GameObject* SortWindow() {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(kSortByWindow).get() : nullptr;
}

template <class T>
T* Child(engine::GameObject* object, std::string_view path) {
    engine::GameObject* child = object ? object->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

void Paint(engine::GameObject* option, engine::Color fill, engine::Color line, engine::Color text) {
    if (auto* image = Child<engine::Image>(option, "BG_fill")) image->color = fill;
    if (auto* image = Child<engine::Image>(option, "BG_line")) image->color = line;
    if (auto* label = Child<engine::Text>(option, "text")) label->color = text;
}

}  // namespace

void PopupController::ShowPopupSortBy() {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    if (popup_okay_button) popup_okay_button->SetActive(true);
    if (auto* windows = WindowControl::Instance.get()) {
        windows->CreateWindow(kSortByWindow, WindowControl::window_positioning::within_popup);
    }
    curr_popup = popup::sort_by;
    DrawPopupHeight(kSortByHeight);
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    ShowHeader(Translated("SORT BY..."), scheme.col_sort_by_header);
    if (text_okay) text_okay->SetText(Translated("OKAY"));
    ClearCallbacks();
    engine::GameObject* window = SortWindow();
    if (!window) return;
    for (const SortOption& option : kSortOptions) {
        engine::GameObject* object = window->Find(option.child);
        if (auto* label = Child<engine::Text>(object, "text")) label->SetText(Translated(option.label));
        DeselectSortBy(object);
    }
    const std::string stored = engine::Prefs().GetString("sort_by", "");
    for (const SortOption& option : kSortOptions) {
        if (option.value == stored) SelectSortBy(window->Find(option.child));
    }
}

void PopupController::DeselectSortBy(engine::GameObject* o) {
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    Paint(o, scheme.col_sort_by_deselected_fill, scheme.col_sort_by_deselected_line, scheme.col_sort_by_deselected_text);
    if (o) engine::ScreenReading::On(*o).mark = std::string();
}

void PopupController::SelectSortBy(engine::GameObject* o) {
    if (!o) return;
    Paint(o, col_sort_by_selected_fill, col_sort_by_selected_line, col_sort_by_selected_text);
    // The colours alone show which is chosen; a reader of the screen is told.
    engine::ScreenReading::On(*o).mark = "chosen";
    // Drawn above its neighbours.
    o->SetAsLastSibling();
}

void PopupController::PressSortBy(const std::string& sort_by) {
    engine::Prefs().SetString("sort_by", sort_by);
    SavePrefs("the sort order");
    HidePopupSimple();
    SortCreatures();
}

void PopupController::FinishedSearchEditString() {
    auto* windows = WindowControl::Instance.get();
    engine::GameObject* bar = windows ? windows->GetWindow(MenuController::sort_by_window).get() : nullptr;
    auto* search = Child<engine::InputField>(bar, "Search");
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!search || !saved_grid || search->text() == saved_grid->search_phrase) return;
    saved_grid->search_phrase = search->text();
    SortCreatures();
}

void PopupController::SortCreatures() {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid) return;
    BreedControl* breed = BreedControl::Instance.get();
    breed->DeselectCurrButton();
    if (breed->breeder_state == breeder_state_t::saved_animals_view_) saved_grid->ResetSavedScreen();
    if (breed->breeder_state == breeder_state_t::trade_animals) {
        if (TradeControl* trade = TradeControl::Instance.get()) trade->RedrawAfterSort();
    }
    // The arena's pick redraws its own slots and buttons around the new order.
    breed->saved_animal_ids.clear();
    saved_grid->LoadListOfSavedCreatures(SavedGridControl::load_saved_context::on_sort);
    breed->ResetBreedButtons();
    breed->BlobbleAllButtons();
}

}  // namespace zorbel
