// Opening and closing the join list, the end of a match, the shutdown, and
// what the game channel calls.
#include "multiplayer/LobbyControl.h"

#include "core/BreedControl.h"
#include "core/MenuNavigation.h"
#include "core/RestartClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/DebugCanvasLines.h"
#include "framework/LogError.h"
#include "framework/WindowControl.h"
#include "multiplayer/LobbyTexts.h"
#include "multiplayer/UdpUtilities.h"

namespace zorbel {

ENGINE_REGISTER_COMPONENT(LobbyControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::LobbyControl);

void LobbyControl::Reflect(engine::TypeBuilder<LobbyControl>& type) {
    type.Field("col_compatible", &LobbyControl::col_compatible)
        .Field("col_incompatible", &LobbyControl::col_incompatible)
        .Field("template_join_nib", &LobbyControl::template_join_nib);
}

// The old match ends before the callbacks are replaced. They are in place at once, while the list
// itself waits for the delay; a second call within that delay stops the first routine, so only the
// latest request opens a list.
void LobbyControl::DelayedShowJoinList(float delay, const std::string& header, header_text_col_t header_col,
                                       std::function<void()> on_press_menu,
                                       menu_button_text_col_t menu_button_text_col,
                                       const std::string& info_str, engine::Color search_wifi_text_col,
                                       GameType game_type, std::function<void()> on_connected_,
                                       std::function<void()> on_opponent_left_,
                                       std::function<void(PacketCollection&)> on_receive_data_,
                                       std::function<void()> on_try_to_join_self_) {
    ExitMatch();
    on_connected = std::move(on_connected_);
    on_opponent_left = std::move(on_opponent_left_);
    on_receive_data = std::move(on_receive_data_);
    on_try_to_join_self = std::move(on_try_to_join_self_);
    StopRoutine(delayed_show_join_list_);
    delayed_show_join_list_ = StartRoutine(ShowJoinListAfter(delay, header, header_col, std::move(on_press_menu),
                                                             menu_button_text_col, info_str, search_wifi_text_col,
                                                             game_type));
}

// Strings and callbacks are taken by value because the routine outlives the call that started it;
// references would dangle after the wait.
engine::Routine LobbyControl::ShowJoinListAfter(float delay, std::string header, header_text_col_t header_col,
                                                std::function<void()> on_press_menu,
                                                menu_button_text_col_t menu_button_text_col,
                                                std::string info_str, engine::Color search_wifi_text_col,
                                                GameType game_type) {
    co_await engine::Wait(delay);
    // The controllers are looked up after the wait, as any of them may have gone in the meantime,
    // and each step is skipped when its controller is missing.
    BreedControl* breed = BreedControl::Instance.get();
    if (breed) breed->FullShowHeader(header, breed->GetHeaderCol(header_col), "");
    if (WindowControl* windows = WindowControl::Instance.get())
        windows->CreateWindow(join_list_window, WindowControl::window_positioning::right_before_popup);
    if (MenuNavigation* menu = Menu())
        menu->ShowMoreStuffMenuButton(MenuNavigation::menu_button_icon::back, menu_button_text_col, std::move(on_press_menu));
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeWifiConnect");
    }
    if (engine::GameObject* window = JoinListWindow()) {
        if (engine::GameObject* top = window->Find("top-text")) {
            if (auto* text = top->GetComponent<engine::Text>()) {
                text->SetText(info_str);
                if (breed && breed->animal_name) text->color = breed->animal_name->color;
            }
        }
    }
    // A list shown again would otherwise have two dot routines running at once.
    StopRoutine(show_dots);
    show_dots = StartRoutine(ShowDots(search_wifi_text_col));
    // Set before StartBroadcasting, so the new kind is in place when announcing begins.
    my_game_type = game_type;
    StartBroadcasting();
}

// Null both without a WindowControl and while the window is not open.
engine::GameObject* LobbyControl::JoinListWindow() const {
    WindowControl* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(join_list_window).get() : nullptr;
}

// Clears only what is on screen: the presence routines and sockets run on until EndBroadcasting.
// Rows and joinable_players are emptied together because a row's index points into that list.
void LobbyControl::ExitSearchScreen() {
    for (const engine::Ref<engine::GameObject>& row : instantiated_join_nibs) engine::Destroy(row);
    instantiated_join_nibs.clear();
    StopRoutine(show_dots);
    show_dots = {};
    joinable_players.clear();
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow(join_list_window);
    if (MenuNavigation* menu = Menu()) menu->HideMoreStuffMenuButton();
    if (const BreedControl* breed = BreedControl::Instance.get(); breed && breed->animal_name)
        RestartClip(breed->animal_name->gameObject().parent(), "Animal Name - Disappear");
}

// With both flags false the routine and socket for join requests carry on, and only announcing and
// discovery stop. The join socket closes only when both flags are true; `end_host_listen` alone
// stops its routine but leaves it open.
void LobbyControl::EndBroadcasting(bool clean_up_clients, bool end_host_listen) {
    if (broadcast_availability_client) {
        // Sent first, while the presence socket is still there. Moving the socket into the delayed
        // routine then empties the field, so a new one can be opened at once without the old
        // cleanup closing it.
        SendGoodbye();
        // This socket, not whichever is in the field half a second from now.
        if (clean_up_clients) StartRoutine(DelayedCleanupBroadcastClient(std::move(broadcast_availability_client)));
    }
    StopRoutine(broadcast_as_joinable);
    StopRoutine(refresh_joinable_players);
    broadcast_as_joinable = {};
    refresh_joinable_players = {};
    if (clean_up_clients) CleanupListeningClient();
    if (end_host_listen) {
        StopRoutine(listen_for_join_requests);
        listen_for_join_requests = {};
        if (clean_up_clients) CleanUpJoinRequestClient();
    }
    // The routines that would have told the rest have stopped.
    refused_texts_.Finish();
}

// Callbacks and a pending join list are left alone, so a list that on_opponent_left schedules
// survives the ExitMatch that follows it in HeartbeatTimeout.
void LobbyControl::ExitMatch() {
    // A join still under way has nothing left to join through.
    StopRoutine(join_routine);
    join_routine = {};
    joining_host.reset();
    // The channel's routines end before the sockets they use are closed.
    if (UdpUtilities::Instance) UdpUtilities::Instance->EndAllRoutines();
    // The host's channel runs over the first socket and the joiner's over the second; closing both
    // covers either role.
    CleanUpJoinRequestClient();
    CleanUpGameClient();
}

// Also runs from OnDestroy, so it passes false to avoid the delayed close, which needs a routine
// that keeps running, and closes the sockets directly. EndBroadcasting must come before those
// closes, or there would be no socket left for the goodbye.
void LobbyControl::EndAll() {
    StopRoutine(delayed_show_join_list_);
    EndBroadcasting(false, true);
    CleanupBroadcastClient();
    CleanupListeningClient();
    ExitMatch();
}

// Resetting an empty pointer does nothing, so these can be called repeatedly and in any state.
void LobbyControl::CleanupBroadcastClient() { broadcast_availability_client.reset(); }
void LobbyControl::CleanupListeningClient() { joinable_players_listener.reset(); }
void LobbyControl::CleanUpJoinRequestClient() { host_listen.reset(); }
void LobbyControl::CleanUpGameClient() { client_connect.reset(); }

// A socket already open is kept as it is, whatever port or broadcast flag is asked for. A failed
// open returns its error and leaves the slot unchanged.
engine::Status LobbyControl::OpenSocket(std::unique_ptr<engine::UdpSocket>& slot, uint16_t port, bool broadcast) {
    if (slot && slot->IsOpen()) return {};
    ZORBEL_TRY_ASSIGN(auto opened, engine::UdpSocket::Open({.bind = {lan_.bind_address, port}, .broadcast = broadcast}));
    slot = std::move(opened);
    return {};
}

engine::Result<uint32_t> LobbyControl::OwnAddress() const {
    // A configured address wins over the interfaces, which are then not listed at all.
    if (lan_.own_address) return *lan_.own_address;
    // Resolving the host name gives only loopback on many systems; the
    // interfaces say which address the local network knows this device by.
    return ChooseOwnAddress(engine::ListNetworkInterfaces(), engine::Application::platform());
}

// Other platforms are never refused, whatever the flag holds.
bool LobbyControl::LocalNetworkRefused() {
    return engine::Application::platform() == engine::PlatformKind::IPhone && !ios_has_permission;
}

engine::Result<std::string> LobbyControl::GetLocalIPAddress() const {
    ZORBEL_TRY_ASSIGN(auto address, OwnAddress());
    return engine::Ipv4Endpoint::AddressToString(address);
}

// Empty when no name has been stored.
std::string LobbyControl::Username() { return engine::World::Current().prefs().GetString("username", ""); }

// ---------------------------------------------------------------------------
// The game channel's calls.

engine::Status LobbyControl::ProcessReceiveData(std::span<const uint8_t> bytes) {
    PacketCollection collection;
    // A body that does not decode returns here, before anything is dispatched.
    ZORBEL_TRY(collection.ConstructFromIncoming(bytes));
    const std::string type = collection.GetString("type");
    // The lobby keeps these two types for itself, so a screen never sees them and cannot use their
    // names for its own packets. Other types go to the screen, or are dropped when it gave no
    // callback.
    if (type == "JoinSucceed") {
        JoinCompleted(collection);
    } else if (type == "Heartbeat") {
        if (UdpUtilities::Instance) UdpUtilities::Instance->GotHeartbeat();
    } else if (on_receive_data) {
        on_receive_data(collection);
    }
    return {};
}

void LobbyControl::SendHeartbeat() {
    if (!UdpUtilities::Instance) return;
    PacketCollection heartbeat;
    heartbeat.AddString("type", "Heartbeat");
    // Twenty-two bytes always fit the channel.
    (void)UdpUtilities::Instance->SendData(heartbeat);
}

// The screen is told first, while the channel and sockets are still up; ExitMatch then closes them
// whether or not a callback was set.
void LobbyControl::HeartbeatTimeout() {
    if (on_opponent_left) on_opponent_left();
    ExitMatch();
}

}  // namespace zorbel
