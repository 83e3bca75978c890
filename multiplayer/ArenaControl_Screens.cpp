// The arena's screens around a match: the start screen with the player's
// name, level and rank and the three ways into a match, the pick of three
// fighters on the saved-creature grid, the loading of the fighters, and the
// ways back. The pick's rules are FighterPick's; this file draws them.
#include "multiplayer/ArenaControl.h"

#include "core/BreedControl.h"
#include "core/MenuNavigation.h"
#include "core/OfferSlotGraphics.h"
#include "framework/LogError.h"
#include "core/SavedCreatureFiles.h"
#include "core/RestartClip.h"
#include "core/SavedCreaturePicks.h"
#include "core/SavedGridControl.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorSchemeTemplate.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/FighterPick.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/PlayWithFriendsControl.h"

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;

constexpr const char* kCenter = "Arena - Center";
// The pick uses two windows because they end at different times: the buttons go at once, while the
// graphics stay up for their shrinking clip or into a match with a friend.
constexpr const char* kPickButtons = "Arena - Fighter Pick Buttons";
constexpr const char* kPickGraphics = "Arena - Fighter Pick Graphics";
// The order matters: the name at index n is the graphic of added_fighters[n], so both are read
// with one slot index.
constexpr const auto& kSlotGraphics = kOfferSlotNames;
constexpr const char* kSlotPicture = "Animate/Animal_Img";
constexpr const char* kSlotLevelBar = "Level Bar";
constexpr const char* kAddButton = "Add Fighter";
constexpr const char* kRemoveButton = "Remove Fighter";
constexpr const char* kStartButton = "Start";
constexpr const char* kShowSlot = "Animal Graphic - Show";
constexpr const char* kShrinkGraphics = "Fighter Graphics Shrink";
// Unlike the two clips above, this one plays on BreedControl's switch_breed_states_animation, not
// on anything in the pick's windows.
constexpr const char* kExitFighterSelect = "Animal Graphics - Exit Fighter Select";
// The start screen's children.
constexpr const char* kUsername = "Rank/Username";
constexpr const char* kUsernameBg = "Rank/BG";
constexpr const char* kLevelEtc = "Rank/Level etc";
constexpr const char* kLevelText = "Rank/Level-icon/Level-text";
constexpr const char* kRankIcon = "Rank/Level-icon/rank-bg/rank-icon";
constexpr const char* kQuickMatchTitle = "buttons/Nib_QuickMatch/Title";
constexpr const char* kInternetTitle = "buttons/Nib_Friends_internet/Title";
constexpr const char* kWifiButton = "buttons/Nib_Friends_wifi";
constexpr const char* kWifiTitle = "buttons/Nib_Friends_wifi/Title";
// Read only by the asset contract at the end. The PlaySfx calls spell the names out again, so a
// new sound has to be added here as well to be checked.
constexpr std::array<const char*, 4> kSounds = {"arena_drums1", "arena_drums2", "arena_drums3", "pick_companion"};

// Null means there is no WindowControl or no such window, and callers take it as "not open".
engine::GameObject* ArenaWindow(std::string_view name) {
    WindowControl* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

engine::GameObject* CreateWindow(const char* name) {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(name, positioning::right_before_popup);
    return windows->GetWindow(name).get();
}

void DestroyWindow(const char* name) {
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow(name);
}

// A null parent, a missing child and a missing component all come back as null, so a caller needs
// a single test and a screen with a piece missing still draws the rest.
template <class T>
T* ChildComponent(engine::GameObject* parent, std::string_view path) {
    engine::GameObject* child = parent ? parent->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

void SetArenaText(engine::GameObject* parent, std::string_view path, const std::string& text) {
    if (auto* label = ChildComponent<engine::Text>(parent, path)) label->SetText(text);
}

void SetChildActive(engine::GameObject* parent, std::string_view path, bool active) {
    if (engine::GameObject* child = parent ? parent->Find(path) : nullptr) child->SetActive(active);
}

// The lines are set before the routine runs because re-arrangers read them to place their windows;
// the other way round, the window would be laid out by the previous screen's lines.
void PlaceWithLines(float top, float middle, std::string_view routine) {
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(top, middle);
        lines->ReArrange(routine);
    }
}

engine::Color HeaderColour(header_text_col_t colour) {
    const BreedControl* breed = BreedControl::Instance.get();
    return breed ? breed->GetHeaderCol(colour) : engine::Color::white();
}

// Both steps are needed: the first closes the window if it is up, the second ends a showing of it
// that is still waiting for its delay.
void EndWaitingForSelection() {
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow("Friends - Waiting For Selection");
    if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) friends->EndDelayedShowWaitingForSelection();
}

// The argument is the untranslated key, such as "(internet)". It is translated apart from the
// title and joined to it with a space, as on the start screen's buttons.
void ShowNotAvailable(const std::string& where) {
    if (AudioControl* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("PLAY AGAINST FRIENDS") + " " + TranslatedArena(where),
                              TranslatedArena("Not available yet"), PopupController::popup_color::blue, nullptr, "OKAY");
    }
}

}  // namespace

// ---- The way in and the start screen -------------------------------------------

void ArenaControl::GotoArenaScreen(float delay) { StartRoutine(DelayedGotoArenaScreen(delay)); }

// The start screen is opened only from the callback, once MenuNavigation is done with the name.
// The callback looks the arena up again instead of holding on to this one, so it does nothing if
// the arena has gone by then.
engine::Routine ArenaControl::DelayedGotoArenaScreen(float delay) {
    co_await engine::Wait(delay);
    if (MenuNavigation* menu = Menu()) {
        menu->EnterScreenNeedingName(Translated("ARENA"), MenuNavigation::username_creation_context_t::arena,
                                     [] { if (ArenaControl* arena = Instance.get()) arena->ShowMainArenaScreen(); });
    }
}

// Runs on the first entry and on each return, so it builds the window anew and reads level, name
// and rank from the store again; a level gained in a match shows without any further call.
void ArenaControl::ShowMainArenaScreen() {
    if (MenuNavigation* menu = Menu()) {
        menu->ShowMoreStuffMenuButton(MenuNavigation::menu_button_icon::home,
                                      menu_button_text_col_t::arena_red, [] {
            if (ArenaControl* arena = Instance.get()) arena->ExitArenaScreen();
        });
    }
    engine::GameObject* center = CreateWindow(kCenter);
    PlaceWithLines(90.9f, 6.25f, "ReArrangeArenaStartScreen");
    if (BreedControl* breed = BreedControl::Instance.get()) {
        breed->HideBreedButtonsAndClearSavedAnimals();
        if (breed->bg_circle) breed->bg_circle->SetActive(false);
    }
    // A player with no stored level counts as level 1. Text, number and rank icon all come from
    // this one value, so they cannot disagree.
    const int32_t level = engine::PlayerPrefs::GetInt("player_level", 1);
    const rank current = GetRankFromLevel(level);
    // The name is the player's own typing: shown as text, never as tags.
    SetArenaText(center, kUsername, engine::EscapeRichText(engine::PlayerPrefs::GetString("username")));
    if (auto* bg = ChildComponent<engine::Image>(center, kUsernameBg)) bg->color = ColorSchemeControl::Current().arena_username_bg;
    // Level 7 gives "Level 7" in italics, then on a second line the translated word for rank and
    // the rank's translated name in blue. The tags are ours, which is why the name above is
    // escaped and this is not.
    SetArenaText(center, kLevelEtc,
                 "<i>Level " + std::to_string(level) + "</i>\n<color=#75BDFF><i>" + TranslatedArena("Rank") + ": " +
                     TranslatedArena(current.name) + "</i></color>");
    SetArenaText(center, kLevelText, std::to_string(level));
    if (auto* icon = ChildComponent<engine::Image>(center, kRankIcon)) icon->sprite = current.spr;
    SetArenaText(center, kQuickMatchTitle, TranslatedArena("QUICK MATCH"));
    SetArenaText(center, kInternetTitle,
                 TranslatedArena("PLAY AGAINST FRIENDS") + " " + TranslatedArena("(internet)"));
    SetArenaText(center, kWifiTitle,
                 TranslatedArena("PLAY AGAINST FRIENDS") + " " + TranslatedArena("(local wifi)"));
    // This only changes the looks: the button fades to a third and its title turns red. It can
    // still be pressed, and PressPlayWithFriendsWifi makes the same test and answers with a popup.
    if (LobbyControl::LocalNetworkRefused()) {
        if (auto* group = ChildComponent<engine::CanvasGroup>(center, kWifiButton)) group->alpha = 0.333f;
        if (auto* title = ChildComponent<engine::Text>(center, kWifiTitle)) {
            // If the colour cannot be parsed, the title keeps the one it has.
            title->color = engine::ParseHtmlColor("#A6275D").value_or(title->color);
        }
    }
    PlaySfx("arena_drums1");
}

// The common first step of each way out of the start screen. It also plays the header away, so a
// later return has to show the header again, as ReturnToArenaScreen does.
void ArenaControl::HideMainArenaScreen() {
    DestroyWindow(kCenter);
    if (MenuNavigation* menu = Menu()) {
        menu->HideMoreStuffMenuButton();
        menu->PlayHeaderDisappear();
    }
}

// With exactly three saved creatures there is nothing to choose, so the pick is skipped and they
// are loaded directly. Any other count, lower or higher, leads to the pick.
void ArenaControl::PressQuickMatch() {
    HideMainArenaScreen();
    playing_against_friends = false;
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (saved_grid && saved_grid->NumSavedCreatures() == 3) {
        // The store's own rule reads the files' ids, so a stray file never fills a slot.
        added_fighters = {-1, -1, -1};
        if (auto ids = ListSavedCreatureIds(saved_grid->saved_animals_folder)) {
            // The count above comes from the grid and the ids from the folder, so the two may
            // differ. The minimum keeps a longer list from running past the array, and a shorter
            // one leaves its gaps: ids 4 and 9 give {4, 9, -1}, which fails the test below.
            std::copy_n(ids->begin(), std::min<size_t>(ids->size(), 3), added_fighters.begin());
        }
        // Only three creatures go straight in; a slot left empty needs the pick.
        if (AllSlotsFilled(added_fighters)) return GotAllFighters(0.8f);
        LogError("ERROR: the saved creatures could not be listed for a quick match; the pick is shown");
    }
    PlaySfx("arena_drums2");
    // Slots filled in part by the attempt above do no harm here, since this call empties them
    // before the grid opens.
    DelayedShowPickFighters(0.8f);
}

void ArenaControl::PressPlayWithFriendsInternet() { ShowNotAvailable("(internet)"); }

void ArenaControl::PressPlayWithFriendsWifi() {
    if (LobbyControl::LocalNetworkRefused()) return ShowNotAvailable("(local wifi)");
    HideMainArenaScreen();
    // The flag decides later steps: whether the pick's graphics stay up after Start, whether Home
    // ends a match, and whether the loaded fighters go to the friend or to a search. Both ways
    // into a match therefore set it before anything else opens.
    playing_against_friends = true;
    PlaySfx("arena_drums2");
    if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) {
        friends->OpenJoinList([] { if (ArenaControl* arena = Instance.get()) arena->ExitPlayWithFriends(); });
    }
}

// The lobby is shut down at once, while the start screen comes back only after the wait.
void ArenaControl::ExitPlayWithFriends() {
    if (LobbyControl* lobby = LobbyControl::Instance.get()) {
        lobby->ExitSearchScreen();
        lobby->EndBroadcasting(true, true);
    }
    DelayedReturnToArenaScreen(0.8f);
}

void ArenaControl::ExitArenaScreen() {
    HideMainArenaScreen();
    if (MenuNavigation* menu = Menu()) menu->LeaveScreenForMenu(1);
}

void ArenaControl::DelayedReturnToArenaScreen(float delay) { StartRoutine(ReturnToArenaScreen(delay)); }

// The graphics window is destroyed after the wait, not before, because the shrinking clip started
// by BeginHideFighterPickElementsAnimation plays on it in the meantime.
engine::Routine ArenaControl::ReturnToArenaScreen(float delay) {
    co_await engine::Wait(delay);
    DestroyWindow(kPickGraphics);
    if (BreedControl* breed = BreedControl::Instance.get()) {
        breed->FullShowHeader(Translated("ARENA"), breed->GetHeaderCol(header_text_col_t::white_header_text), "");
    }
    ShowMainArenaScreen();
}

// ---- The fighter pick ----------------------------------------------------------

void ArenaControl::DelayedShowPickFighters(float delay) {
    // Emptied before the grid opens, because the grid reads the picks through PickedFighters and
    // would otherwise show those of an earlier match.
    added_fighters = {-1, -1, -1};
    if (MenuNavigation* menu = Menu()) {
        // The buttons are not made here: the grid calls back for them, so they do not appear over
        // a screen that is still changing.
        menu->ShowSavedCreatures(
            delay, GetNoneSelectedStr(), [] { if (ArenaControl* arena = Instance.get()) arena->ShowCompanionSelectButtons(); },
            breeder_state_t::saved_animals_pick_fighters, HeaderColour(header_text_col_t::dark_header_text));
    }
}

std::string ArenaControl::GetNoneSelectedStr() const { return TranslatedArena("PICK 3 FIGHTERS"); }

std::string ArenaControl::GetCreaturesFullStr() const { return TranslatedArena("PRESS \"START\""); }

void ArenaControl::ShowCompanionSelectButtons() {
    engine::GameObject* graphics = ArenaWindow(kPickGraphics);
    // A graphics window that is already open is kept, along with what has been drawn in it; only
    // the buttons window is created on each call.
    if (graphics == nullptr) graphics = CreateWindow(kPickGraphics);
    engine::GameObject* buttons = CreateWindow(kPickButtons);
    PlaceWithLines(47.5f, 6.25f, "ReArrangeArenaPickFighters");
    SetArenaText(buttons, std::string(kAddButton) + "/Text", TranslatedArena("ADD FIGHTER"));
    SetArenaText(buttons, std::string(kRemoveButton) + "/Text", TranslatedArena("REMOVE FIGHTER"));
    SetArenaText(buttons, std::string(kStartButton) + "/Text", TranslatedArena("START!"));
    for (const char* slot : kSlotGraphics) SetChildActive(graphics, std::string(slot) + "/" + kSlotLevelBar, false);
    // Has to follow the creation of the buttons window, since it returns without drawing when that
    // window is not open.
    RedrawAddButton();
    if (MenuNavigation* menu = Menu()) menu->RecolorSortAndSearchButtons();
}

// The header counts down from the filled slots: with one filled it asks for two more, and with
// three it points to Start. The subtext is cleared so that no line from another grid state stays
// under it.
void ArenaControl::RedrawFighterSelectHeader() {
    BreedControl* breed = BreedControl::Instance.get();
    if (breed == nullptr) return;
    const engine::Color dark = breed->GetHeaderCol(header_text_col_t::dark_header_text);
    breed->SetOverheadText(TranslatedArena(FighterPickHeader(NumAddedCompanions())), dark);
    breed->SetOverheadSubtext("", dark);
}

// Called after each press and also by the grid through RedrawFighterPickButtons, so it may run
// while the buttons are not open. With two slots filled and a creature selected that is in
// neither, Add shows at full strength and the other two are hidden.
void ArenaControl::RedrawAddButton() {
    engine::GameObject* buttons = ArenaWindow(kPickButtons);
    if (buttons == nullptr) return;
    const BreedControl* breed = BreedControl::Instance.get();
    // Without a BreedControl the selection counts as empty, which leaves a faint Add, or Start if
    // the slots are full.
    const pick_buttons shown =
        PickButtonsFor(NumAddedCompanions(), SelectionIn(added_fighters, breed ? breed->prev_clicked_breeder_animal : ""));
    SetChildActive(buttons, kAddButton, shown.add);
    SetChildActive(buttons, kRemoveButton, shown.remove);
    SetChildActive(buttons, kStartButton, shown.start);
    if (auto* group = ChildComponent<engine::CanvasGroup>(buttons, kAddButton)) group->alpha = shown.add_alpha;
}

// What a press does follows from the slots and the selection, not from which button was hit.
// RedrawAddButton judges by the same two values, so the action matches the button on show. Change
// the rules for both together in FighterPick.
void ArenaControl::PressAddRemoveOnPickCompanions() {
    BreedControl* breed = BreedControl::Instance.get();
    if (breed == nullptr) return;
    // Counted before the slots change, because PickSoundPitch expects the number filled before the
    // press.
    const int32_t filled = NumAddedCompanions();
    const std::string& selected = breed->prev_clicked_breeder_animal;
    const pick_press press = PickPressFor(filled, SelectionIn(added_fighters, selected));
    if (press == pick_press::nothing) return engine::Debug::Log("NONE SELECTED");
    if (press == pick_press::start) return LaunchGameOnFightersPicked();

    // The selected id is a reference to BreedControl's own string, so it is parsed here, before
    // DeselectCurrButton gets a chance to change it.
    const int32_t id = ParseSavedId(selected).value_or(-1);
    engine::GameObject* graphics = ArenaWindow(kPickGraphics);
    if (press == pick_press::remove) {
        PlaySfx("pick_companion", PickSoundPitch(press, filled), 0.75f);
        // The search cannot miss, since a remove is returned only when this id is in a slot. The
        // other fighters keep their places: taking 9 out of {4, 9, 7} leaves {4, -1, 7}.
        const auto slot = std::find(added_fighters.begin(), added_fighters.end(), id) - added_fighters.begin();
        added_fighters[slot] = -1;
        engine::GameObject* graphic = graphics ? graphics->Find(kSlotGraphics[slot]) : nullptr;
        if (graphic) MakeOfferSlotEmpty(*graphic, false);
        RestartClip(graphic, kShowSlot);
    } else {
        PlaySfx("pick_companion", PickSoundPitch(press, filled), 1);
        // An add is returned only with fewer than three filled, so there is an empty slot to find.
        // The first gap is used: adding 5 to {4, -1, 7} gives {4, 5, 7}, not a new last place.
        const auto slot = std::find(added_fighters.begin(), added_fighters.end(), -1) - added_fighters.begin();
        added_fighters[slot] = id;
        // The grid's selection display has drawn the creature into this slot already.
        RestartClip(graphics ? graphics->Find(kSlotGraphics[slot]) : nullptr, kShowSlot);
    }
    RedrawFighterSelectHeader();
    // Deselecting redraws the cell, picked or no longer.
    breed->DeselectCurrButton();
    // Drawn last because the buttons depend on the selection, which the deselect has just changed,
    // as well as on the slots.
    RedrawAddButton();
}

void ArenaControl::LaunchGameOnFightersPicked() {
    // Start only ever leaves with three fighters: the button shows for nothing less.
    if (!AllSlotsFilled(added_fighters)) return;
    // Against a friend the picked fighters stay on screen while the other player may still be
    // choosing; HideFighterSelectEntirely can take them down later. For a quick match they shrink
    // away now.
    BeginHideFighterPickElementsAnimation(!playing_against_friends);
    GotAllFighters(1.1f);
}

// Unlike Start, Home hides the upper graphics in both kinds of match, since the start screen
// follows either way.
void ArenaControl::PressHomeOnPickCompanions() {
    if (playing_against_friends) {
        // Leaving the pick ends the friend's match on both devices.
        ResetVariablesPart1(true);
        if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) friends->GameInProgressEnded();
        if (LobbyControl* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
    }
    BeginHideFighterPickElementsAnimation(true);
    // The wait is longer than the 0.8 used elsewhere, which leaves the hiding clips time before
    // ReturnToArenaScreen destroys the graphics window.
    DelayedReturnToArenaScreen(1.1f);
}

void ArenaControl::BeginHideFighterPickElementsAnimation(bool hide_upper_graphics) {
    DestroyWindow(kPickButtons);
    if (MenuNavigation* menu = Menu()) menu->GenericCloseSavedAnimals(true);
    if (!hide_upper_graphics) return;
    if (BreedControl* breed = BreedControl::Instance.get(); breed && breed->switch_breed_states_animation) {
        // This animation is shared with other grid states, so whatever it is playing is stopped
        // before the exit clip starts.
        breed->switch_breed_states_animation->Stop();
        breed->switch_breed_states_animation->Play(kExitFighterSelect);
    }
    RestartClip(ArenaWindow(kPickGraphics), kShrinkGraphics);
}

// The immediate counterpart of the animated hiding above: it plays no clips and can be called with
// the waiting window up, or due to come up.
void ArenaControl::HideFighterSelectEntirely() {
    EndWaitingForSelection();
    DestroyWindow(kPickGraphics);
    if (BreedControl* breed = BreedControl::Instance.get()) {
        breed->HideBreedButtonsAndClearSavedAnimals();
        if (breed->bg_circle) breed->bg_circle->SetActive(false);
        // The label's parent is switched off, not the label alone, so anything else under that
        // parent disappears with it.
        if (breed->animal_name && breed->animal_name->gameObject().parent()) {
            breed->animal_name->gameObject().parent()->SetActive(false);
        }
    }
}

// ---- Loading the fighters ------------------------------------------------------

void ArenaControl::GotAllFighters(float delay_until_start_search) {
    PlaySfx("arena_drums3");
    if (AudioControl* audio = AudioControl::Instance.get()) audio->FadeMusic(false);
    // An earlier loading is stopped first; two running at once could both write the allies and
    // both go on to start a match.
    StopRoutine(load_all_allies_routine);
    load_all_allies_routine = StartRoutine(LoadAllAlliesRoutine(delay_until_start_search));
}

engine::Routine ArenaControl::LoadAllAlliesRoutine(float delay_until_start_search) {
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    // The slot order carries over: the creature in slot n becomes ally n. An id is turned back
    // into text because saves are looked up by their string id.
    for (int32_t slot = 0; slot < 3 && saved_grid; ++slot) AllyData(slot) = saved_grid->LoadSavedAnimal(std::to_string(added_fighters[slot]));
    co_await engine::EndOfFrame();
    PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get();
    // Only a search uses the delay. Against a friend the fighters are reported as soon as they are
    // loaded and the frame has ended.
    if (playing_against_friends && friends) friends->PressGotAllFighters();
    else DelayedStartSearch(delay_until_start_search);
}

// ---------------------------------------------------------------------------
// What the arena's screens look up in the shipped pack.

ZORBEL_ASSET_CONTRACT(ArenaScreens) {
    // These lists repeat the paths and component types the functions above look up. Those lookups
    // skip a missing child silently, so a path changed there must be changed here too, or the
    // check no longer covers it.
    AssetContract::Lookups center;
    for (const char* text : {kUsername, kLevelEtc, kLevelText, kQuickMatchTitle, kInternetTitle, kWifiTitle}) {
        center.children.push_back({text, "Text"});
    }
    center.children.push_back({kUsernameBg, "Image"});
    center.children.push_back({kRankIcon, "Image"});
    center.children.push_back({kWifiButton, "CanvasGroup"});
    contract.Window(kCenter, center);
    AssetContract::Lookups buttons;
    for (const char* button : {kAddButton, kRemoveButton, kStartButton}) {
        buttons.children.push_back({button, "Button"});
        buttons.children.push_back({std::string(button) + "/Text", "Text"});
    }
    // Add is listed a second time because RedrawAddButton also needs its CanvasGroup, to fade it.
    buttons.children.push_back({kAddButton, "CanvasGroup"});
    contract.Window(kPickButtons, buttons);
    AssetContract::Lookups graphics{.clips = {kShrinkGraphics}};
    for (const char* slot : kSlotGraphics) {
        graphics.children.push_back({std::string(slot) + "/" + kSlotPicture, "Image"});
        graphics.children.push_back({std::string(slot) + "/" + kSlotLevelBar, ""});
    }
    contract.Window(kPickGraphics, graphics);
    // The picture area belongs to the hub, not to an arena window, so it is checked through
    // BreedControl, and only if there is one.
    if (const BreedControl* breed = BreedControl::Instance.get()) {
        engine::Animation* area = breed->switch_breed_states_animation.get();
        contract.Object("the hub's picture area", area ? &area->gameObject() : nullptr, {.clips = {kExitFighterSelect}});
    }
    for (const char* sound : kSounds) contract.Asset(ResourceControl::SoundKey(sound));
}

namespace {

// The fighter pick's three on the grid, all empty while no arena is bound.
std::array<int32_t, 3> PickedFighters() {
    const ArenaControl* arena = ArenaControl::Instance.get();
    return arena ? arena->added_fighters : std::array<int32_t, 3>{-1, -1, -1};
}

void RedrawFighterPickButtons() {
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->RedrawAddButton();
}

}  // namespace

}  // namespace zorbel

// Ties the two functions above to the grid state that DelayedShowPickFighters opens, which is how
// the grid learns the picks and has the buttons redrawn without knowing ArenaControl.
ZORBEL_PICKS_SAVED_CREATURES(saved_animals_pick_fighters, &zorbel::PickedFighters, &zorbel::RedrawFighterPickButtons,
                             nullptr);
