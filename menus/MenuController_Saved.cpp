// The saved creatures screen: the grid of saved creatures under the header,
// opened in three screen states (the saved view, the arena's fighter pick,
// the trade's offer pick), with the saved view's own controls (View Details,
// the sort button and the search field), the details view with its delete,
// and the way back to the menu.
#include "content/VideoDriverNew.h"
#include "core/AnimalAnimationCommands.h"
#include "core/BreedControl.h"
#include "core/ResultControl.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedGridControl.h"
#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorUtils.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// Opens, runs and closes the saved creature grid, whose state lives in other controllers:
// BreedControl holds the selected cell and listed ids, SavedGridControl the search phrase and load
// queue, ResultControl the shown creature. Opening loads the list, sets the screen state and then
// places the buttons. The controls and the details view are separate windows looked up by name,
// created and destroyed as the player moves between them. Recolouring reads the current selection,
// so it follows any change of selection or windows. Deleting leaves through the details view's own
// way back, and leaving the screen clears the selection and search before the menu returns.
constexpr float kSavedTopLine = 45;
constexpr float kDetailsTopLine = 46;
constexpr float kPickTopLine = 47.5f;
constexpr float kSavedMiddleHeight = 6.25f;
constexpr float kBackToMenuDelay = 0.8f;
// The references the selected creature's colour is matched to.
const engine::Color kSortTextReference(0.2f, 0.5f, 0.38f, 1);
// Used for both the View Details label and the delete window's label and icons, so the two views
// tint a creature's colour alike.
const engine::Color kDetailsReference(0.23f, 0.8f, 0.89f, 1);

WindowControl* Windows() { return WindowControl::Instance.get(); }

engine::GameObject* Window(const char* name) {
    WindowControl* windows = Windows();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// The window, created right before the popup layer when it is not up yet.
engine::GameObject* CreateWindow(const char* name) {
    // An existing window is returned as it is, so callers can ask again without making a second
    // one, but they must set its texts and colours afresh. The window is looked up again after
    // creation, and the result can still be null, which Child accepts.
    WindowControl* windows = Windows();
    if (!windows) return nullptr;
    if (engine::GameObject* up = windows->GetWindow(name).get()) return up;
    windows->CreateWindow(name, WindowControl::window_positioning::right_before_popup);
    return windows->GetWindow(name).get();
}

void DestroyWindow(const char* name) {
    if (WindowControl* windows = Windows()) windows->DestroyWindow(name);
}

template <class T>
T* Child(engine::GameObject* window, std::string_view path) {
    // A null window, a path that isn't found and an object without the component all end as null.
    // Callers therefore test the result in an if and skip that one element, leaving the rest of
    // the screen to be set up.
    engine::GameObject* child = window ? window->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

void PlacedAt(float top_line, std::initializer_list<std::string_view> routines) {
    // The top line is overwritten before the routines run, so they run with the caller's position:
    // 45 for the saved view, 46 for the details, 47.5 for a pick. The overwritten values stay
    // until the next call, so the last caller decides them.
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(top_line, kSavedMiddleHeight);
        lines->RunReArrangers(routines);
    }
}

// Stops the picture area's clip and plays `clip`, its "(tablet)" form on a screen wider than tall.
void PlayPictureAreaClip(BreedControl& breed, const std::string& clip) {
    engine::Animation* animation = breed.switch_breed_states_animation.get();
    if (!animation) return;
    animation->Stop();
    // The suffix is added to the name, so "Animal Graphics - Saved Appear" becomes "Animal
    // Graphics - Saved Appear (tablet)". A new clip passed here needs both forms in the animation.
    animation->Play(ScreenResolutionUtils::is_tablet() ? clip + " (tablet)" : clip);
}

void SetGridScrolling(BreedControl& breed, bool enabled) {
    if (ScrollRegion* grid = breed.breed_scroll_region.get()) grid->set_scroll_enabled(enabled);
}

// Selection is judged by the clicked button still being alive, not by the stored animal name. The
// sort, search and View Details colours depend on this answer.
bool CellSelected(const BreedControl& breed) { return breed.prev_clicked_breeder_button.alive(); }

// The three slots of the arena's fighters or the trade's offer, inside the picture area.
void CreatePickGraphics(breeder_state_t state) {
    WindowControl* windows = Windows();
    if (!windows) return;
    // Any state other than the trade gets the arena's window, so the caller must keep the saved
    // view out; the opening routine calls this for the pick states alone.
    const bool trade = state == breeder_state_t::trade_animals;
    const char* name = trade ? "Trade - Animal Pick Graphics" : "Arena - Fighter Pick Graphics";
    windows->CreateWindow(name, WindowControl::window_positioning::within_animal_graphics);
    // The trade needs nothing beyond its window; the appear clip that follows is for the middle
    // fighter of the arena.
    if (trade) return;
    engine::GameObject* middle = windows->GetWindow(name) ? windows->GetWindow(name)->Find("Animal Middle") : nullptr;
    if (auto* clips = middle ? middle->GetComponent<engine::Animation>() : nullptr) {
        clips->Stop();
        clips->Play("Animal Graphic - Initial Appear");
    }
}

}  // namespace

// ---------------------------------------------------------------- opening

void MenuController::ShowSavedCreatures(float delay, std::string header, std::function<void()> on_complete,
                                        breeder_state_t set_state, engine::Color header_col) {
    StartRoutine(DelayedShowSavedCreatures(delay, std::move(header), std::move(on_complete), set_state, header_col));
}

// The header and callback are taken by value because the routine outlives the call that starts it.
// Reference parameters could dangle once it suspends at the wait.
engine::Routine MenuController::DelayedShowSavedCreatures(float delay, std::string header,
                                                          std::function<void()> on_complete, breeder_state_t set_state,
                                                          engine::Color header_col) {
    // The controllers are fetched after the wait, so no pointer is held across the suspension.
    // Nothing later in the routine waits, so the rest of the opening runs in one go.
    co_await engine::Wait(delay);
    ResultControl* result = ResultControl::Instance.get();
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    // Leaves before anything on screen is changed, and on_complete is not called in this case.
    if (!result) co_return;
    FullyHideMenuElements();
    if (auto* arena = ArenaControl::Instance.get()) arena->DestroyRemainingBattleElements();
    // Loaded ahead of the button calls and the empty check below, which work on the list of saved
    // ids.
    saved_grid->LoadListOfSavedCreatures(SavedGridControl::load_saved_context::initial_load);
    breed->breeder_state = set_state;
    breed->FullShowHeader(header, header_col, "");
    if (breed->breed_buttons_parent) breed->breed_buttons_parent->SetActive(true);
    // The saved view shows the result animal and plays the picture area's clip. The two pick
    // states show the background circle instead, and later get their own slots window.
    const bool saved_view = set_state == breeder_state_t::saved_animals_view_;
    if (saved_view) {
        if (result->result_animal) result->result_animal->gameObject().SetActive(true);
        PlayPictureAreaClip(*breed, "Animal Graphics - Saved Appear");
        breed->white_hidden = false;
    } else if (engine::GameObject* circle = breed->bg_circle.get()) {
        circle->SetActive(true);
        if (auto* clips = circle->GetComponent<engine::Animation>()) {
            clips->Stop();
            clips->Play("menu_show_center");
        }
        // Returned to its stored start position, so a circle that was moved earlier does not keep
        // that place when a pick opens.
        circle->transform().SetLocalPosition(breed->bg_circle_start_pos);
        if (auto* fill = Child<engine::Image>(circle, "circle")) fill->color = ColorSchemeControl::Current().breed_circle_col;
    }
    breed->RecolorAllButtons(nullptr);
    breed->ResetBreedButtons();
    SetGridScrolling(*breed, true);
    breed->BlobbleAllButtons();
    breed->ShowButtonMaskEdgeFades();
    // This must come before the placement below. The message places itself with the top line at
    // 45, so on an empty arena or trade pick the next call is what sets the line back to 47.5.
    if (breed->saved_animal_ids.empty()) ShowNoneSavedText(none_saved_text::none_saved);
    PlacedAt(saved_view ? kSavedTopLine : kPickTopLine, {"ReArrangeBreederButtons"});
    if (!saved_view) CreatePickGraphics(set_state);
    // Runs once the pick window has been created, so that window is already there when the
    // graphics are arranged.
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeBreederGraphics");
    if (on_complete) on_complete();
}

// ---------------------------------------------------------------- the saved view's controls

void MenuController::ShowStatsButtons() {
    // The order matters: both recolouring calls look their windows up and do nothing if they are
    // not up, and the sort colours also read the colouring that ShowSortButton stores. The View
    // Details button starts dimmed, at an alpha of 0.4.
    CreateViewDetailsButton();
    SetOpacityOnViewDetailsButton(0.4f);
    ShowSortButton(sort_coloring::saved_creatures);
    RecolorSortAndSearchButtons();
    RecolorViewDetailsButton();
}

// Gives the label its unselected scheme colour. Callers that may have a creature selected follow
// with RecolorViewDetailsButton, which replaces that colour with one matched to the creature.
void MenuController::CreateViewDetailsButton() {
    engine::GameObject* window = CreateWindow(view_details_window);
    if (auto* label = Child<engine::Text>(window, "Details/Text")) {
        label->SetText(Translated("VIEW DETAILS") + " >");
        label->color = ColorSchemeControl::Current().view_details_button;
    }
    PlacedAt(kSavedTopLine, {"ReArrangeViewDetails"});
}

void MenuController::SetOpacityOnViewDetailsButton(float set_to) {
    if (auto* group = Child<engine::CanvasGroup>(Window(view_details_window), "Details")) group->alpha = set_to;
}

void MenuController::ShowSortButton(sort_coloring coloring) {
    // Kept for RecolorSortAndSearchButtons, which takes no argument and picks the saved, arena or
    // trade colours from this value.
    curr_sort_coloring = coloring;
    engine::GameObject* window = CreateWindow(sort_by_window);
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrageSortAndSearch");
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    // The phrase outlives the window: opening the details destroys the sort window, and coming
    // back builds a new one with an empty field. Without this step the grid's phrase would remain
    // in force while the field showed nothing.
    if (auto* search = Child<engine::InputField>(window, "Search"); search && saved_grid && !saved_grid->search_phrase.empty()) {
        // Written back without raising the field's events: nothing was typed.
        search->SetTextWithoutNotify(saved_grid->search_phrase);
    }
    if (auto* label = Child<engine::Text>(window, "Button/Text")) label->SetText(Translated("Sort"));
    if (auto* placeholder = Child<engine::Text>(window, "Search/Text Area/Placeholder")) {
        placeholder->SetText(Translated("Search"));
    }
    // The typed text gets its colour here because RecolorSortAndSearchButtons leaves it alone, so
    // it does not change with the selection.
    if (auto* typed = Child<engine::Text>(window, "Search/Text Area/Text")) {
        typed->color = ColorSchemeControl::Current().saved_search_bar_typed_col;
    }
}

void MenuController::FinishedSearchEditString() {
    auto* search = Child<engine::InputField>(Window(sort_by_window), "Search");
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    // Leaving the field unchanged does not sort again. With "fox" stored, ending the edit on "fox"
    // returns here, while "foxes" or a cleared field differs and goes on.
    if (!search || !saved_grid || search->text() == saved_grid->search_phrase) return;
    // Stored before the sort is started, so the sort finds the new phrase and the same text is not
    // taken as a change next time.
    saved_grid->search_phrase = search->text();
    if (auto* popups = PopupController::Instance.get()) popups->SortCreatures();
}

void MenuController::RecolorSortAndSearchButtons() {
    engine::GameObject* window = Window(sort_by_window);
    const ResultControl* result = ResultControl::Instance.get();
    if (!window || !result) return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    engine::Color text;
    engine::Color background;
    // A selected cell takes precedence over the screen's colouring, so the saved view, arena and
    // trade share the same selected look. With nothing selected, curr_sort_coloring decides, and a
    // value outside the three leaves the present colours untouched.
    if (CellSelected(*BreedControl::Instance)) {
        text = ColorUtils::MatchDarkness(result->result_color_A, kSortTextReference);
        background = scheme.default_sort_bg_clicked;
    } else if (curr_sort_coloring == sort_coloring::saved_creatures) {
        text = scheme.default_sort_text_unclicked;
        background = scheme.default_sort_bg_unclicked;
    } else if (curr_sort_coloring == sort_coloring::arena) {
        text = scheme.arena_sort_text;
        background = scheme.arena_sort_bg;
    } else if (curr_sort_coloring == sort_coloring::trade) {
        text = scheme.trade_sort_text;
        background = scheme.trade_sort_bg;
    } else {
        return;
    }
    // One colour goes to the sort label, its icon, the placeholder and the search image; the other
    // goes to the field and the button background. Keeping them paired is what holds the contrast
    // between text and background.
    if (auto* label = Child<engine::Text>(window, "Button/Text")) label->color = text;
    if (auto* icon = Child<engine::Image>(window, "Button/icon")) icon->color = text;
    if (auto* placeholder = Child<engine::Text>(window, "Search/Text Area/Placeholder")) placeholder->color = text;
    if (auto* image = Child<engine::Image>(window, "Search/Image")) image->color = text;
    if (auto* field = Child<engine::Image>(window, "Search")) field->color = background;
    if (auto* bg = Child<engine::Image>(window, "Button/bg")) bg->color = background;
}

void MenuController::RecolorViewDetailsButton() {
    const ResultControl* result = ResultControl::Instance.get();
    auto* label = Child<engine::Text>(Window(view_details_window), "Details/Text");
    if (!label || !result) return;
    label->color = CellSelected(*BreedControl::Instance) ? ColorUtils::MatchDarkness(result->result_color_A, kDetailsReference)
                                      : ColorSchemeControl::Current().view_details_button;
}

void MenuController::PressSort() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupSortBy();
}

// ---------------------------------------------------------------- the details view

void MenuController::PressViewSavedAnimalStats() {
    ResultControl* result = ResultControl::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    // Nothing opens while the main graphic is greyed out or no animal name is stored. The test
    // comes before the first change, so a refused press leaves the grid and its windows as they
    // were.
    if (!result || breed->main_graphic_greyed_out || engine::IsEmptyOrWhiteSpace(breed->prev_clicked_breeder_animal)) return;
    // From here the grid gives way to the details: its buttons are hidden, its windows replaced
    // and its scrolling stopped. BackOutOfSavedInfobar undoes these steps, so a change to one side
    // needs its counterpart in the other.
    if (breed->breed_buttons_parent) breed->breed_buttons_parent->SetActive(false);
    DestroyWindow(view_details_window);
    engine::GameObject* window = CreateWindow(delete_etc_window);
    const engine::Color colour = ColorUtils::MatchDarkness(result->result_color_A, kDetailsReference);
    if (auto* label = Child<engine::Text>(window, "Delete/Text")) {
        label->SetText(Translated("DELETE"));
        label->color = colour;
    }
    if (auto* icon = Child<engine::Image>(window, "Delete/icon")) icon->color = colour;
    if (auto* icon = Child<engine::Image>(window, "Battle_stats/icon")) icon->color = colour;
    PlacedAt(kDetailsTopLine, {"ReArrangeDeleteEtc"});
    DestroyWindow(sort_by_window);
    SetGridScrolling(*breed, false);
    if (engine::GameObject* infobar = result->infobar.get()) {
        infobar->SetActive(true);
        if (auto* clips = infobar->GetComponent<engine::Animation>()) {
            clips->Stop();
            clips->Play("Show Infobar");
        }
    }
    // The info panel is placed in a second call because it has just been made active, whereas the
    // delete window was placed as soon as it was created.
    PlacedAt(kDetailsTopLine, {"ReArrangeInfoBar"});
    result->DrawInfoBarArea(true);
    if (auto* reveal = breed->animal_animation_commands.get()) reveal->DoShowStars(0.1f, true);
}

// True when all three hold: the saved view is open, the selected creature is held as unreadable,
// and the button is one of the two that lead to its details. In the arena or trade state the
// answer is false whatever was pressed.
bool MenuController::OpensUnreadableDetails(const engine::GameObject& button) const {
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    const BreedControl* breed = BreedControl::Instance.get();
    if (!saved_grid || breed->breeder_state != breeder_state_t::saved_animals_view_ ||
        !saved_grid->cached_saved_animals_.HoldsUnreadable(breed->prev_clicked_breeder_animal)) {
        return false;
    }
    // Buttons are matched by object identity, not by name, so another window's child called
    // "Details" does not count. A window that is not up gives false.
    const auto is = [&](const char* window, std::string_view path) {
        engine::GameObject* up = Window(window);
        return up && up->Find(path) == &button;
    };
    return is(view_details_window, "Details") || is(delete_etc_window, "Battle_stats");
}

// The player's own way back, which also animates the grid buttons. DeleteCurrAnimal calls
// BackOutOfSavedInfobar directly, because it animates them itself after resetting the grid.
void MenuController::PressBackOutOfSavedInfobar() {
    if (BreedControl* breed = BreedControl::Instance.get()) breed->BlobbleAllButtons();
    BackOutOfSavedInfobar();
}

void MenuController::BackOutOfSavedInfobar() {
    ResultControl* result = ResultControl::Instance.get();
    if (!result) return;
    BreedControl* breed = BreedControl::Instance.get();
    if (breed->breed_buttons_parent) breed->breed_buttons_parent->SetActive(true);
    // Both control windows are created before they are recoloured. The creature may still be
    // selected here, and then the recolouring replaces the default colours just set.
    CreateViewDetailsButton();
    DestroyWindow(delete_etc_window);
    ShowSortButton(sort_coloring::saved_creatures);
    RecolorSortAndSearchButtons();
    RecolorViewDetailsButton();
    DestroyWindow("Saved - Level Bar");
    SetGridScrolling(*breed, true);
    result->HideAndResetInfobar();
    if (auto* reveal = breed->animal_animation_commands.get()) {
        // The star animation is stopped before its parent is hidden and the stars are destroyed,
        // so it is not left running on stars that are gone.
        reveal->StopAnimateStars();
        if (reveal->stars_parent) reveal->stars_parent->SetActive(false);
        reveal->DestroyStars();
    }
}

// ---------------------------------------------------------------- deleting

void MenuController::PressDeleteSavedAnimal() {
    const ResultControl* result = ResultControl::Instance.get();
    auto* popups = PopupController::Instance.get();
    if (!result || !popups) return;
    PlayPopupSound();
    // The name goes in after translation, so each translated sentence must keep the token
    // ANIMAL_NAME. A creature named Rex is shown as "Rex", with the quotes. Deleting hangs on the
    // YES callback, and NO is given no callback.
    popups->ShowPopupYesNo(Translated("ARE YOU SURE?"),
                           PopupController::InsertOutsideText(Translated("Are you sure you want to delete ANIMAL_NAME?"),
                                                              "ANIMAL_NAME", "\"" + result->result_data.Get("Name") + "\""),
                           Translated("YES"), Translated("NO"), PopupController::popup_color::red,
                           [this] { DeleteCurrAnimal(); }, nullptr);
}

void MenuController::DeleteCurrAnimal() {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid) return;
    BreedControl* breed = BreedControl::Instance.get();
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("trash", 1, 1, 0);
    // Must run while the selection still stands, since the stored name of the clicked cell says
    // which creature to delete. The deselection follows.
    DeleteSavedAnimal(breed->prev_clicked_breeder_animal);
    // Deselected before the way back runs, because that recolours the sort, search and View
    // Details controls by whether a cell is selected.
    breed->DeselectCurrButton();
    BackOutOfSavedInfobar();
    breed->ResetBreedButtons();
    SetGridScrolling(*breed, true);
    breed->BlobbleAllButtons();
    // Checked after the deletion has updated the ids, so removing the last creature brings up the
    // message at once.
    if (breed->saved_animal_ids.empty()) ShowNoneSavedText(none_saved_text::none_saved);
    saved_grid->ResetSavedScreen();
    if (auto* videos = VideoDriverNew::Instance.get()) videos->StopSavedAnimalVideo(true);
}

// Deletes the stored creature and then drops its name from the grid's lists. It returns nothing,
// so a failure is logged and, when the store refuses, shown in a popup, while the caller carries
// on with its own steps.
void MenuController::DeleteSavedAnimal(const std::string& animal_name) {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid) return;
    BreedControl* breed = BreedControl::Instance.get();
    const auto id = ParseSavedId(animal_name);
    // A name that does not parse to an id stops here, before the store, the listed ids or the
    // queue is touched.
    if (!id) {
        LogError("ERROR: \"" + animal_name + "\" is not a saved creature to delete");
        return;
    }
    // The store removes the record, then the video, then the index entry
    // through its whole rewrite.
    if (engine::Status deleted = saved_grid->saved_creatures.DeleteSavedCreature(*id); !deleted) {
        LogError("ERROR: deleting saved creature " + animal_name + ": " + deleted.error().message);
        PlayPopupSound();
        if (auto* popups = PopupController::Instance.get()) {
            popups->ShowPopupOkay(Translated("ERROR"), Translated("The creature could not be deleted. Please try again!"),
                                  PopupController::popup_color::lt_grey, nullptr, Translated("OKAY"));
        }
        // What is listed is what the files and the index say now.
        saved_grid->LoadListOfSavedCreatures(SavedGridControl::load_saved_context::on_sort);
    } else {
        // On success the name is taken out of the listed ids in place, with no reload. Every match
        // is removed, and a name that isn't listed changes nothing.
        auto& ids = breed->saved_animal_ids;
        ids.erase(std::remove(ids.begin(), ids.end(), animal_name), ids.end());
    }
    saved_grid->RemoveSavedAnimal(animal_name);
    // The name is also taken out of the load queue, so a creature still waiting there is not
    // loaded after its deletion.
    auto& queue = saved_grid->saved_animals_to_load;
    queue.erase(std::remove(queue.begin(), queue.end(), animal_name), queue.end());
}

// ---------------------------------------------------------------- empty grid and leaving

void MenuController::ShowNoneSavedText(none_saved_text text_type) {
    // Both messages share one window. If it is already up, its label is rewritten, so "Nothing
    // matches your search..." can turn into the none-saved text without a second window.
    engine::GameObject* window = CreateWindow(none_saved_window);
    if (auto* text = Child<engine::Text>(window, "BG/Text")) {
        if (text_type == none_saved_text::no_search_results) text->SetText(Translated("Nothing matches your search..."));
        if (text_type == none_saved_text::none_saved) text->SetText(Translated("You have not saved any creatures yet..."));
    }
    PlacedAt(kSavedTopLine, {"ReArrangeNoneSaved"});
}

// The part of closing that does not depend on which screen is open; the caller adds its own
// windows, clips and next destination. The flag is passed on to the popping of the grid buttons.
void MenuController::GenericCloseSavedAnimals(bool pop_sfx) {
    ResultControl* result = ResultControl::Instance.get();
    if (!result) return;
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    // Replaced with empty stats, so the last viewed creature's data does not stay behind once the
    // grid closes.
    result->result_data = CreatureStats{};
    SetGridScrolling(*breed, false);
    DestroyWindow(sort_by_window);
    // Whichever screen closes the grid, its message goes with it.
    DestroyWindow(none_saved_window);
    // The phrase would otherwise be written back into the field by ShowSortButton the next time
    // the grid opens.
    saved_grid->search_phrase.clear();
    breed->PopAllBreedButtons(pop_sfx);
    breed->DeselectCurrButton();
    PlayHeaderDisappear();
}

// Leaves the saved view for the menu. Without a ResultControl the shared closing and the exit clip
// are skipped, but the windows still go, the gradient still changes and the menu still returns.
void MenuController::BackOutOfSavedScreen() {
    DestroyWindow(view_details_window);
    DestroyWindow(none_saved_window);
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    GenericCloseSavedAnimals(true);
    if (ResultControl* result = ResultControl::Instance.get()) {
        PlayPictureAreaClip(*BreedControl::Instance, "Animal Graphics - Exit Save Screen");
        result->HideAndResetInfobar();
    }
    // Called last, with a delay of 0.8, so the exit clip and the popping of the buttons have
    // started before the menu comes back.
    DelayedReturnToMenu(kBackToMenuDelay);
}

// The saved view's windows and what the screen finds in them, and the clips it plays.
ZORBEL_ASSET_CONTRACT(SavedScreen) {
    // The paths and component types here mirror the lookups made above, where a missing child is
    // skipped without a message. Renaming a child or looking up a new one means changing both
    // places.
    contract.Window(MenuController::view_details_window, {.children = {{"Details", "CanvasGroup"}, {"Details/Text", "Text"}}});
    // "Search" appears twice because the same object must carry two components: the InputField
    // that holds the phrase and the Image that takes the background colour.
    contract.Window(MenuController::sort_by_window,
                    {.children = {{"Button/Text", "Text"},
                                  {"Button/icon", "Image"},
                                  {"Button/bg", "Image"},
                                  {"Search", "InputField"},
                                  {"Search", "Image"},
                                  {"Search/Image", "Image"},
                                  {"Search/Text Area/Placeholder", "Text"},
                                  {"Search/Text Area/Text", "Text"}}});
    contract.Window(MenuController::delete_etc_window,
                    {.children = {{"Delete/Text", "Text"}, {"Delete/icon", "Image"}, {"Battle_stats/icon", "Image"}}});
    contract.Window(MenuController::none_saved_window, {.children = {{"BG/Text", "Text"}}});
    AssetContract::Lookups options;
    // Each of the seven sort options adds two images and a text, 21 children in all. "Newest", for
    // example, gives "Newest/BG_fill", "Newest/BG_line" and "Newest/text".
    for (const char* option : {"Default", "Newest", "Oldest", "Highest Stars", "Lowest Stars", "Highest Level",
                               "Lowest Level"}) {
        for (const char* part : {"/BG_fill", "/BG_line"}) options.children.push_back({std::string(option) + part, "Image"});
        options.children.push_back({std::string(option) + "/text", "Text"});
    }
    contract.Window("Popup - Sort By", options);
    const ResultControl& result = *ResultControl::Instance;
    const BreedControl& breed = *BreedControl::Instance;
    contract.Reference("ResultControl.infobar", result.infobar);
    contract.Reference("BreedControl.loading_saved_spinner", breed.loading_saved_spinner);
    contract.Object("the info panel", result.infobar.get(), {.clips = {"Show Infobar"}});
    // The animation reference is tested first because its game object is taken by address; with no
    // animation set, a null object is passed instead.
    contract.Object("the picture area", breed.switch_breed_states_animation ? &breed.switch_breed_states_animation->gameObject() : nullptr,
                    {.clips = {"Animal Graphics - Saved Appear", "Animal Graphics - Saved Appear (tablet)",
                               "Animal Graphics - Restore None Selected", "Animal Graphics - Restore None Selected (tablet)",
                               "Animal Graphics - Hide White Splash", "Animal Graphics - Hide White Splash (tablet)"}});
}

}  // namespace zorbel
