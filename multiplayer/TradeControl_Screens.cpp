// The trade's way in from the menu, its start screen with the two ways to a
// friend, and the ways back: to the start screen from the join list and the
// pick, and to the menu.
#include "core/BreedControl.h"
#include "core/MenuNavigation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/JoinablePlayer.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/TradeControl.h"

namespace zorbel {
namespace {

// Puts up the trade's start screen and moves the player between it, the menu, the join list and
// the pick. Going in runs through DelayedGotoTradeScreen, where the menu is handed
// ShowMainTradeScreen as a callback. From there the wifi button hands the lobby a set of callbacks
// that lead into the rest of the trade. Both ways back, from the join list and from the pick, end
// in DelayedReturnToTradeScreenRoutine, which draws the start screen again. The screens belong to
// shared controls that are looked up at each use, and a step whose control is absent is skipped.
constexpr const char* kInternetTitle = "buttons/Nib_Friends_internet/Title";
constexpr const char* kWifiTitle = "buttons/Nib_Friends_wifi/Title";
// The join list's "searching" text, in the trade's blue.
const engine::Color kSearchTextColour(0.4f, 0.82f, 0.94f, 1);

// The two parts are translated separately and joined by a space, for example "TRADE WITH FRIENDS
// (internet)". The start screen and the internet popup both use it, so their titles agree.
std::string WithFriendsTitle(const char* where) { return TranslatedTrade("TRADE WITH FRIENDS") + " " + TranslatedArena(where); }

}  // namespace

void TradeControl::GotoTradeScreen(float delay) { StartRoutine(DelayedGotoTradeScreen(delay)); }

// The menu is looked up after the wait, so no pointer to it is held while time passes.
engine::Routine TradeControl::DelayedGotoTradeScreen(float delay) {
    co_await engine::Wait(delay);
    if (MenuNavigation* menu = Menu()) {
        // The start screen is passed as a callback and not called here, so the menu decides when
        // it appears.
        menu->EnterScreenNeedingName(Translated("TRADE"), MenuNavigation::username_creation_context_t::trade,
                                     [] { if (TradeControl* trade = Instance.get()) trade->ShowMainTradeScreen(); });
    }
}

// Runs on first entry and again on each return from the join list or the pick, so it sets up
// everything it needs and assumes nothing about the screen before it.
void TradeControl::ShowMainTradeScreen() {
    if (MenuNavigation* menu = Menu()) {
        menu->ShowMoreStuffMenuButton(MenuNavigation::menu_button_icon::home, menu_button_text_col_t::trade_blue,
                                      [] { if (TradeControl* trade = Instance.get()) trade->ExitTradeScreen(); });
    }
    PlaySfx("trade_enter");
    if (auto* windows = WindowControl::Instance.get()) {
        windows->CreateWindow(center_window, WindowControl::window_positioning::right_before_popup);
        engine::GameObject* center = windows->GetWindow(center_window).get();
        // Pairs each title's path with the place named in it. If the window, the child or its text
        // is absent, that title is left as it was.
        for (const auto& [path, where] : {std::pair{kInternetTitle, "(internet)"}, std::pair{kWifiTitle, "(local wifi)"}}) {
            engine::GameObject* title = center ? center->Find(path) : nullptr;
            if (auto* text = title ? title->GetComponent<engine::Text>() : nullptr) text->SetText(WithFriendsTitle(where));
        }
    }
    if (BreedControl* breed = BreedControl::Instance.get()) {
        breed->HideBreedButtonsAndClearSavedAnimals();
        if (breed->bg_circle) breed->bg_circle->SetActive(false);
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeTradeStartScreen");
    }
}

// Takes down what ShowMainTradeScreen put up, and the header too. The header comes back through
// FullShowHeader in DelayedReturnToTradeScreenRoutine.
void TradeControl::HideMainTradeScreen() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(center_window);
    if (MenuNavigation* menu = Menu()) {
        menu->HideMoreStuffMenuButton();
        menu->PlayHeaderDisappear();
    }
}

void TradeControl::ExitTradeScreen() {
    HideMainTradeScreen();
    if (MenuNavigation* menu = Menu()) menu->LeaveScreenForMenu(1);
}

// Only a popup: the start screen stays up behind it and no lobby is involved.
void TradeControl::PressTradeWithFriendsInternet() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(WithFriendsTitle("(internet)"), TranslatedArena("Not available yet"),
                              PopupController::popup_color::blue, {}, "OKAY");
    }
}

// The start screen goes first because the join list takes its place 0.75 seconds later.
void TradeControl::PressTradeWithFriendsWifi() {
    HideMainTradeScreen();
    PlaySfx("trade_continue");
    LobbyControl* lobby = LobbyControl::Instance.get();
    if (!lobby) return;
    // Every callback finds the trade again: the hub may have been reloaded by the time one runs.
    lobby->DelayedShowJoinList(
        0.75f, TranslatedTrade("TRADE WITH FRIENDS"), header_text_col_t::white_header_text,
        [] { if (TradeControl* trade = Instance.get()) trade->ExitTradeWithFriends(); },
        menu_button_text_col_t::trade_blue,
        TranslatedArena("To join your friend, both of you must be connected to the same WiFi network and stay on this screen."),
        kSearchTextColour, JoinablePlayer::GameType::TRADE_NEW,
        [] { if (TradeControl* trade = Instance.get()) trade->OnConnected(); },
        [] { if (TradeControl* trade = Instance.get()) trade->OnOpponentLeft(); },
        [](PacketCollection& collection) { if (TradeControl* trade = Instance.get()) trade->ProcessReceiveData(collection); },
        [] { if (TradeControl* trade = Instance.get()) trade->OnTryToJoinSelf(); });
}

// The lobby's search and broadcast are ended before the return is started, so neither is left
// running under the start screen.
void TradeControl::ExitTradeWithFriends() {
    if (LobbyControl* lobby = LobbyControl::Instance.get()) {
        lobby->ExitSearchScreen();
        lobby->EndBroadcasting(true, true);
    }
    DelayedReturnToTradeScreen(0.8f);
}

void TradeControl::DelayedReturnToTradeScreen(float delay) { StartRoutine(DelayedReturnToTradeScreenRoutine(delay)); }

// Serves the join list and the pick alike, so the pick's window is destroyed here whichever the
// player came from.
engine::Routine TradeControl::DelayedReturnToTradeScreenRoutine(float delay) {
    co_await engine::Wait(delay);
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(pick_graphics_window);
    if (BreedControl* breed = BreedControl::Instance.get()) {
        breed->FullShowHeader(Translated("TRADE"), breed->GetHeaderCol(header_text_col_t::white_header_text), "");
    }
    ShowMainTradeScreen();
}

// The pick's window has to outlast its hide animation, so it is left to the return routine, which
// destroys it 1.1 seconds later.
void TradeControl::PressHomeOnPickAnimals() {
    ResetVariables();
    // The channel ends without a message: the friend hears of it from the silence.
    if (LobbyControl* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
    BeginHideAnimalPickElementsAnimation(true, true);
    DelayedReturnToTradeScreen(1.1f);
}

// Removes the pick at once, with no animation and no return to another screen.
void TradeControl::HideAnimalSelectEntirely() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(pick_graphics_window);
    if (BreedControl* breed = BreedControl::Instance.get()) {
        breed->HideBreedButtonsAndClearSavedAnimals();
        if (breed->bg_circle) breed->bg_circle->SetActive(false);
        // The name's parent object is switched off, not the text alone, so whatever else sits
        // under that parent disappears with it.
        if (breed->animal_name && breed->animal_name->gameObject().parent()) {
            breed->animal_name->gameObject().parent()->SetActive(false);
        }
    }
}

// Uses the same path constants as ShowMainTradeScreen, so a renamed title needs changing in one
// place only.
ZORBEL_ASSET_CONTRACT(TradeStartScreen) {
    contract.Window(TradeControl::center_window, {.children = {{kInternetTitle, "Text"}, {kWifiTitle, "Text"}}});
    contract.Asset("Assets/SFX_loadable/trade_enter.mp3");
}

}  // namespace zorbel
