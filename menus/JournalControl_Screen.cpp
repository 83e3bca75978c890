// The journal's screen: the index read in passes of a few lines a frame, the
// grid filtered by the search term in the same way, and the popup of a pair's
// full picture, which waits a little so that it never flashes past.
#include "content/ContentControl.h"
#include "content/DownloadReceivers.h"
#include "content/StatsText.h"
#include "core/AnimalAnimationCommands.h"
#include "core/BreedControl.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "framework/ScrollRegion.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/JournalControl.h"
#include "menus/JournalNib.h"
#include "menus/MenuController.h"

#include <algorithm>

namespace zorbel {
namespace {

// Null when there is no window controller or no such window. The helpers below accept that null
// and do nothing, so callers need not test for it.
engine::GameObject* Window(const char* name) {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// A window, object or component that is missing gives null at whichever step fails.
template <typename T>
T* ComponentAt(engine::GameObject* window, std::string_view path) {
    engine::GameObject* object = window ? window->Find(path) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// A missing object is passed over in silence here; the asset contract at the end lists the paths
// the windows must have.
void SetActiveAt(engine::GameObject* window, std::string_view path, bool active) {
    if (engine::GameObject* object = window ? window->Find(path) : nullptr) object->SetActive(active);
}

void SetTextAt(engine::GameObject* window, std::string_view path, const std::string& text) {
    if (auto* label = ComponentAt<engine::Text>(window, path)) label->SetText(text);
}

// Skips empty places and cells without a JournalNib. The pointers are raw, so use the list at once
// and do not keep it across a co_await, when the window and its cells may be destroyed.
std::vector<JournalNib*> Cells(const ScrollRegion* region) {
    std::vector<JournalNib*> cells;
    if (region == nullptr) return cells;
    for (const auto& cell : region->instantiated_dynamic_nibs) {
        if (auto* nib = cell ? cell->GetComponent<JournalNib>() : nullptr) cells.push_back(nib);
    }
    return cells;
}

// One matching text is enough. The translated names are searched beside the stored ones, so a
// player can type an animal either way, or type the name of the result.
bool Matches(const JournalEntry& entry, const std::string& term) {
    for (const std::string* text : {&entry.animal_a, &entry.animal_b, &entry.animal_a_translated,
                                    &entry.animal_b_translated, &entry.result_name}) {
        if (engine::ContainsIgnoreCase(*text, term)) return true;
    }
    return false;
}

// The popup's OK, held back while the picture was on its way, takes taps again.
void ReleaseOkay() {
    if (auto* popups = PopupController::Instance.get()) popups->ReleaseOkay();
}

}  // namespace

// The plain function is what Reflect registers by name; it only starts the routine.
void JournalControl::DelayedGotoJournalScreen(float delay) { StartRoutine(GotoJournalScreen(delay)); }

// Builds the screen in a fixed order: the menu frame, the window, the grid's cells, then the
// loading of the index. The window must exist before anything is looked up in it, and the cells
// before a sorting pass hands them their entries.
engine::Routine JournalControl::GotoJournalScreen(float delay) {
    co_await engine::Wait(delay);
    if (auto* menu = MenuController::Instance.get()) {
        menu->EnterFullScreen(Translated("JOURNAL"));
        menu->ShowMoreStuffMenuButton(MenuController::menu_button_icon::home,
                                      MenuController::menu_button_text_col_t::achievements_orange, [] {
                                          // Looks the journal up when the button is tapped instead
                                          // of capturing this, so a button that outlives the
                                          // journal does nothing.
                                          if (auto* journal = Instance.get()) journal->ExitJournalScreen();
                                      });
    }
    num_journal_clicks = 0;
    auto* windows = WindowControl::Instance.get();
    if (windows) windows->CreateWindow(center_window, WindowControl::window_positioning::right_before_popup);
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeJournalScreen");
    }
    engine::GameObject* window = Window(center_window);
    scroll_region = window ? engine::Ref<ScrollRegion>(window->GetComponentInChildren<ScrollRegion>()) : nullptr;
    if (scroll_region) {
        scroll_region->CreateDynamicNibs();
        scroll_region->Initialize();
    }
    load_journal_entries = StartRoutine(LoadJournalEntries());

    SetActiveAt(window, "Spinner", true);
    if (auto* search = ComponentAt<engine::InputField>(window, "Search")) {
        // Stays off until the first SortEntries pass ends and switches it on, so no search runs
        // over a half-read list.
        search->interactable = false;
        search->onValueChanged.AddListener([](const std::string&) {
            if (auto* journal = Instance.get()) journal->SearchChanged();
        });
    }
    SetTextAt(window, "Search/Text Area/Placeholder", Translated("Search") + "...");
    SetTextAt(window, "Total Saves", "?");
    if (auto* unique = ComponentAt<engine::Text>(window, "Unique Seen")) {
        unique->SetText(Translated("Unique Zorbels Seen"));
        unique->color = ColorSchemeControl::Current().journal_unique_seen_text;
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("journal", 1, 1, 0);
}

// Reads the index into all_entries, then starts a pass that fills the grid. With 70 lines that are
// not blank it waits after the 30th and the 60th, and once more at the end.
engine::Routine JournalControl::LoadJournalEntries() {
    all_entries.clear();
    const auto index_path = journal_folder / journal_index_file;
    if (!engine::FileExists(index_path)) {
        // Both branches wait at least once before the total is written. Even if the routine starts
        // running inside StartRoutine, GotoJournalScreen has set its "?" by then and cannot
        // overwrite the number.
        co_await engine::EndOfFrame();
    } else {
        auto lines = engine::ReadAllLines(index_path);
        if (!lines) LogError("ERROR: the journal's index cannot be read: " + lines.error().message);
        int counted = 0;
        // The conditional yields a vector of its own, which lives as long as the loop, waits
        // included. An unreadable index has been logged and gives an empty one, so the screen
        // opens without entries.
        for (const std::string& line : lines ? *lines : std::vector<std::string>{}) {
            if (engine::IsEmptyOrWhiteSpace(line)) continue;
            if (std::optional<JournalEntry> entry = ParseJournalLine(line)) {
                entry->animal_a_translated = TranslatedAnimal(entry->animal_a);
                entry->animal_b_translated = TranslatedAnimal(entry->animal_b);
                all_entries.push_back(std::move(*entry));
            } else {
                engine::Debug::Log("Jounral entry is in incorrect format");
            }
            // Lines in a wrong format count as well, since they cost a parse too; blank ones were
            // skipped before this.
            if (++counted == items_per_frame) {
                counted = 0;
                co_await engine::EndOfFrame();
            }
        }
        co_await engine::EndOfFrame();
    }
    // The total is of the entries that could be parsed, not of the lines in the file. The window
    // is looked up again because it may have gone during the waits.
    SetTextAt(Window(center_window), "Total Saves", std::to_string(all_entries.size()));
    sort_entries = StartRoutine(SortEntries(""));
}

// Filters more than it sorts: matches keep the order of all_entries, so the newest stays first.
// The term is taken by value because the routine outlives the caller's string.
engine::Routine JournalControl::SortEntries(std::string sort_term) {
    engine::GameObject* window = Window(center_window);
    if (scroll_region) scroll_region->DisableScroll();
    // The cells are blanked before sorted_entries is emptied, so none goes on showing an entry
    // that is no longer in the list.
    for (JournalNib* cell : Cells(scroll_region.get())) cell->RedrawAsInvisible();
    SetActiveAt(window, "Spinner", true);
    sorted_entries.clear();
    int counted = 0;
    // The entries are copied out as the pass goes: a reload may replace the list meanwhile.
    for (size_t i = 0; i < all_entries.size(); ++i) {
        if (Matches(all_entries[i], sort_term)) sorted_entries.push_back(all_entries[i]);
        if (++counted == items_per_frame) {
            counted = 0;
            co_await engine::EndOfFrame();
        }
    }
    co_await engine::EndOfFrame();
    // The window found at the start may have been destroyed during the waits, so that pointer must
    // not be used again.
    window = Window(center_window);
    SetActiveAt(window, "Spinner", false);
    // Comes before PlayButtonsAnimation, which reads the indexes set here to stagger the cells.
    ResetButtons();
    if (auto* search = ComponentAt<engine::InputField>(window, "Search")) search->interactable = true;
    PlayButtonsAnimation();
    // Undoes the DisableScroll from the start of the pass, once the cells are back in place.
    if (scroll_region) scroll_region->set_scroll_enabled(true);
}

// Searched without case on either side: a name typed with a capital still
// finds the pair.
void JournalControl::SearchChanged() {
    auto* search = ComponentAt<engine::InputField>(Window(center_window), "Search");
    const std::string term = search ? engine::ToLower(search->text()) : "";
    // The old pass must stop first: two passes running at once would both add to sorted_entries,
    // and the grid would mix their matches.
    StopRoutine(sort_entries);
    sort_entries = StartRoutine(SortEntries(term));
}

// Puts the grid back at its top: gives each cell its index and row, lets it pick up its entry, and
// lays it out from left to right and downwards.
void JournalControl::ResetButtons() {
    ScrollRegion* region = scroll_region.get();
    if (region == nullptr) return;
    region->SetScrollOffset(0);
    // The fraction is cut off, so a spacing of 150.9 places cells 150 apart.
    const int spacing = static_cast<int>(region->dynamic_nib_spacing);
    // At least 1, since the row and column below divide by it.
    const int per_row = std::max(1, region->n_dynamic_nibs_per_row);
    int i = 0;
    for (const auto& cell : region->instantiated_dynamic_nibs) {
        // An empty place does not advance i, so the cells that exist are numbered without gaps.
        if (!cell) continue;
        // With 4 a row, the cell with i = 5 gets row 1 and column 1: one spacing to the right of
        // the origin and one below it.
        const int row = i / per_row;
        const int column = i % per_row;
        if (auto* nib = cell->GetComponent<NibGeneric>()) {
            nib->index = i;
            nib->row = row;
        }
        // Told only after the index above is set, so that the cell does not look up its entry by
        // the old one.
        if (auto* journal_cell = cell->GetComponent<JournalNib>()) journal_cell->OnJournalIndexChanged();
        cell->transform().SetLocalPosition({region->dynamic_nibs_origin_x + static_cast<float>(column * spacing),
                                            region->dynamic_nibs_origin_y - static_cast<float>(row * spacing), 0});
        ++i;
    }
    // Four a row, as the journal's grid was drawn.
    region->SetMaxScrollSimple(static_cast<int32_t>(sorted_entries.size() / 4) - 3);
}

void JournalControl::PlayButtonsAnimation() {
    for (JournalNib* cell : Cells(scroll_region.get())) {
        const NibGeneric* nib = cell->gameObject().GetComponent<NibGeneric>();
        const int32_t index = nib ? nib->index : 0;
        // Each cell gets 0.03 more than the one before: index 0 gives 0.01, index 5 gives 0.16. A
        // negative index counts as 0.
        cell->PlayIntroAnimation(static_cast<float>(std::max(index, 0)) * 0.03f + 0.01f);
    }
}

void JournalControl::ExitJournalScreen() {
    // Both routines are stopped before the window goes, so neither wakes later to fill a screen
    // the player has left.
    StopRoutine(load_journal_entries);
    StopRoutine(sort_entries);
    load_journal_entries = {};
    sort_entries = {};
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(center_window);
    // The grid belonged to the window just destroyed.
    scroll_region = nullptr;
    if (auto* menu = MenuController::Instance.get()) menu->LeaveScreenForMenu(1);
}

// ------------------------------------------------------------ the full picture

void JournalControl::RequestHiRes(const std::string& animal_a, const std::string& animal_b) {
    min_time_elapsed = false;
    got_hi_res = false;
    hi_res_request_open_ = true;
    // A timer left from an earlier popup would otherwise give up on this request too early.
    StopRoutine(throttle_);
    throttle_ = StartRoutine(Throttle());
    // Asked only after the flags are reset, so that an answer arriving at once is not wiped out.
    // Without a ContentControl nothing is asked for, and Throttle gives up when its time runs out.
    if (auto* content = ContentControl::Instance.get()) {
        // What an earlier popup still waits for would be taken for this pair's picture.
        content->CancelJournalDownloads();
        content->RequestHiResJournalEntry(animal_a, animal_b);
    }
}

// Times one request in two stretches: 2.666 seconds before a picture may show, then 7.334 more, 10
// in all, before giving up. A picture that comes during the second stretch is shown by
// GotFullResImage, and ShowHiRes then stops this routine.
engine::Routine JournalControl::Throttle() {
    co_await engine::Wait(hi_res_min_wait);
    min_time_elapsed = true;
    if (got_hi_res) {
        ShowHiRes();
        co_return;
    }
    co_await engine::Wait(hi_res_time_out - hi_res_min_wait);
    if (hi_res_request_open_) GiveUpHiRes("timed out");
}

bool JournalControl::HiResPopupOpen() const {
    const PopupController* popups = PopupController::Instance.get();
    return popups && popups->curr_popup == PopupController::popup::journal_hi_res;
}

// Takes the downloaded picture if it passes its check. Whichever comes last, the picture or the
// minimum wait, triggers the showing: a picture that arrives after 1 second waits for Throttle at
// 2.666, one that arrives after 4 seconds shows at once.
void JournalControl::GotFullResImage(std::shared_ptr<engine::Sprite> spr, const engine::Bytes& spr_bytes,
                                     const std::string& text) {
    // A picture for a popup that was closed, or one given up on, has no place to go.
    if (!hi_res_request_open_ || !HiResPopupOpen()) return;
    CreatureStats stats;
    ParseAndInjectStatsString(stats, text);
    // The picture and its stats text must belong together: two bytes from the middle of the
    // picture's data, written as hex, have to equal the seed taken from the stats. A mismatch or a
    // missing sprite ends the request.
    const std::string middle = ContentControl::GetMiddleTwoBytesAsHexString(&spr_bytes);
    const std::string seed = ContentControl::ExtractSeeds(stats, 1);
    if (middle != seed || spr == nullptr) {
        // The setting governs only this log line; the request is given up either way.
        if (ContentControl::show_seed.get()) {
            engine::Debug::Log("DANGER! middle_bytes_str != seed (" + middle + " != " + seed + ") for journal entry");
        }
        GiveUpHiRes("failed its check");
        return;
    }
    hi_res_sprite = std::move(spr);
    got_hi_res = true;
    if (min_time_elapsed) ShowHiRes();
}

// Closes the request before drawing, so the timer cannot give up on it any more and a second
// picture is turned away.
void JournalControl::ShowHiRes() {
    hi_res_request_open_ = false;
    StopRoutine(throttle_);
    // The popup may have been closed between the picture's arrival and the end of the minimum
    // wait. OK is released below even then.
    if (HiResPopupOpen()) {
        engine::GameObject* window = Window(hi_res_window);
        if (engine::GameObject* image = window ? window->Find("Image") : nullptr) {
            image->SetActive(true);
            if (auto* picture = image->GetComponent<engine::Image>()) picture->sprite = hi_res_sprite;
        }
        SetActiveAt(window, "Spinner", false);
        // The name came from the content host.
        SetTextAt(window, "result", engine::EscapeRichText(hi_res_name));
        ShowStars(window);
    }
    ReleaseOkay();
    ++num_journal_clicks;
}

// Copies the star of the reveal animation, so without that template the popup shows no stars.
void JournalControl::ShowStars(engine::GameObject* window) {
    const BreedControl* breed = BreedControl::Instance.get();
    engine::GameObject* parent = window ? window->Find("stars") : nullptr;
    const AnimalAnimationCommands* reveal = breed ? breed->animal_animation_commands.get() : nullptr;
    if (parent == nullptr || reveal == nullptr || !reveal->star_template) return;
    std::vector<engine::Ref<engine::GameObject>> stars;
    const engine::Color color = ColorSchemeControl::Current().journal_stars_col;
    // Keeps the count between 0 and 30: a value of -2 draws none, 45 draws 30.
    for (int32_t i = 0; i < std::clamp(hi_res_stars, 0, max_stars_shown); ++i) {
        engine::GameObject& star = engine::Instantiate(*reveal->star_template, parent);
        star.SetActive(true);
        star.transform().SetLocalRotation({1, 0, 0, 0});
        star.transform().SetLocalScale({1, 1, 1});
        if (auto* overlay = ComponentAt<engine::Image>(&star, "overlay")) overlay->color = color;
        SetActiveAt(&star, "sparkles_custom", false);
        stars.emplace_back(&star);
    }
    // Arranged only after the loop, when the full number of stars is known.
    AnimalAnimationCommands::ArrangeStars(stars, nullptr);
}

// The picture may never come, or come wrong: the popup must still let the
// player go, and say why it shows no picture.
void JournalControl::GiveUpHiRes(const std::string& reason) {
    // The request is closed and OK released before the popup is checked, so both happen even if
    // the popup has already gone.
    hi_res_request_open_ = false;
    StopRoutine(throttle_);
    ReleaseOkay();
    if (!HiResPopupOpen()) return;
    engine::GameObject* window = Window(hi_res_window);
    SetActiveAt(window, "Spinner", false);
    SetTextAt(window, "result", Translated("Picture not available"));
    // The reason goes to the log, as in "the journal's full picture timed out"; the popup shows
    // the same translated text for every cause.
    LogError("ERROR: the journal's full picture " + reason);
}

// The journal's two windows, and what its cells find in themselves.
ZORBEL_ASSET_CONTRACT(Journal) {
    contract.Asset("Assets/SFX_loadable/journal.mp3");
    const std::string cell = "Templates/Journal Cell";
    // These paths repeat the strings used in the functions above. A lookup that finds nothing is
    // skipped there without a word, so a path changed in one place must be changed in the other.
    contract.Window(JournalControl::center_window,
                    {.children = {{"BG", "ScrollRegion"},
                                  {"BG/Scroll Mask", "Mask"},
                                  {"Spinner", ""},
                                  {"Search", "InputField"},
                                  {"Search/Text Area/Placeholder", "Text"},
                                  {"Total Saves", "Text"},
                                  {"Unique Seen", "Text"},
                                  {cell, "JournalNib"},
                                  {cell, "NibGeneric"},
                                  {cell, "CanvasGroup"},
                                  {cell, "Animation"},
                                  {cell + "/bg", "Image"},
                                  {cell + "/img", "Image"},
                                  {cell + "/text", "Text"}}});
    contract.Window(JournalControl::hi_res_window, {.children = {{"a + b", "Text"},
                                                                 {"result", "Text"},
                                                                 {"bg", "Image"},
                                                                 {"Image", "Image"},
                                                                 {"Spinner", ""},
                                                                 {"stars", ""}}});
}

namespace {

// Passes a download on to the journal that exists when it arrives; with none, the picture is
// dropped.
void TakeFullResImage(std::shared_ptr<engine::Sprite> spr, const engine::Bytes& spr_bytes, const std::string& text) {
    if (JournalControl* journal = JournalControl::Instance.get()) journal->GotFullResImage(std::move(spr), spr_bytes, text);
}

}  // namespace

}  // namespace zorbel

// Registers the function above as the receiver of the journal's pictures; this is how the answer
// to RequestHiRes reaches GotFullResImage.
ZORBEL_TAKES_DOWNLOADS(journal_picture, &zorbel::TakeFullResImage);
