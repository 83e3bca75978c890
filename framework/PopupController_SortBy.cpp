// The saved grids' sort popup, and the word it sends to the screens that show
// the saved creatures (the saved view, the arena's fighter pick and the
// trade's offer pick) when the order or the search changes.
#include "framework/PopupController.h"

#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenReading.h"
#include "engine/ui/Text.h"
#include "framework/ColorSchemeControl.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbel {
namespace {

constexpr const char* kSortByWindow = "Popup - Sort By";
constexpr float kSortByHeight = 1725;

// One button of the popup: the word that is stored, the child object that shows it, and the text
// handed to translation. The child name is a lookup path and is not translated.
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

// Looked up by name on each use, and null while there is no WindowControl.
engine::GameObject* SortWindow() {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(kSortByWindow).get() : nullptr;
}

// Takes a null object and passes null on, so a lookup that failed earlier needs no test of its own
// before this call.
template <class T>
T* Child(engine::GameObject* object, std::string_view path) {
    engine::GameObject* child = object ? object->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

// The three parts are painted independently: an option lacking one of them still gets the others.
void Paint(engine::GameObject* option, engine::Color fill, engine::Color line, engine::Color text) {
    if (auto* image = Child<engine::Image>(option, "BG_fill")) image->color = fill;
    if (auto* image = Child<engine::Image>(option, "BG_line")) image->color = line;
    if (auto* label = Child<engine::Text>(option, "text")) label->color = text;
}

// Filled at start-up, before any World runs; only read afterwards.
std::vector<std::pair<order_follower_t, OrderFollower>>& OrderFollowers() {
    // A static inside the function is built on the first call. Registrations made while other
    // files' globals are being set up thus find a working list, whatever order those files come
    // in.
    static std::vector<std::pair<order_follower_t, OrderFollower>> followers;
    return followers;
}

}  // namespace

// The result is true in every case, so a call can serve as the initial value of a global and run
// at start-up.
bool RegisterOrderFollower(order_follower_t kind, OrderFollower follow) {
    auto& followers = OrderFollowers();
    // Kept in their kind's order, each kind in the order of registration.
    const auto at = std::upper_bound(followers.begin(), followers.end(), kind,
                                     [](order_follower_t one, const auto& follower) { return one < follower.first; });
    // With kinds 1, 1 and 2 in the list, another 1 goes in at index 2, after its equals and before
    // the 2. Inserting can move the whole vector, so no follower may register another while
    // SortCreatures walks the list.
    followers.insert(at, {kind, follow});
    return true;
}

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
    // Drops the yes, no and okay actions a previous popup may have left behind.
    ClearCallbacks();
    engine::GameObject* window = SortWindow();
    if (!window) return;
    // First every option gets its label and the deselected look, then the pass below marks the
    // stored one. A stored word that matches no option leaves all of them deselected.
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

// A null option is allowed: Paint copes with it, and the reading mark is guarded separately.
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

// The new order is stored before the followers are called. They are given no argument, so one that
// wants the order must find it already in the preferences.
void PopupController::PressSortBy(const std::string& sort_by) {
    engine::Prefs().SetString("sort_by", sort_by);
    SavePrefs("the sort order");
    HidePopupSimple();
    SortCreatures();
}

// Calls the followers in ascending order of kind, and within a kind in the order they registered.
void PopupController::SortCreatures() {
    for (const auto& [kind, follow] : OrderFollowers()) follow();
}

}  // namespace zorbel
