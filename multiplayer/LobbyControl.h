#pragma once
// The LAN lobby: two devices on one network find each other and join.
//
// While the join list shows, the device announces itself every 0.5 s
// (presence), lists every device it hears (its own row too), and listens for
// join requests on the game port. Tapping a row of the same game type makes
// this device the joiner: it sends join requests every 0.25 s until the host
// accepts and answers "JoinSucceed" over the game channel, or gives up after
// 12 s. Both then leave the list and hand over to the screen that opened it
// through its callbacks. The lobby also ends a match (the channel and its
// sockets), reports a silent peer, and says goodbye at quit and restart.
//
//   idle --DelayedShowJoinList--> listing --tap a row--> joining --"JoinSucceed"--> joined (joiner)
//                                 listing --join request--> joined (host)
//   joining --12 s--> listing;  joined --ExitMatch / silent peer--> idle
//
// By topic: LobbyControl.cpp (opening and closing, the channel's calls),
// LobbyControl_Discovery.cpp (presence, discovery, the list's rows, the
// dots), LobbyControl_Join.cpp (the joiner's routine, the host's listener).
// The datagrams' texts are LobbyTexts.h; addresses and ports LanSettings.h.
#include "core/BackButtonColor.h"
#include "core/HeaderText.h"
#include "engine/core/RateLimitedLog.h"
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"
#include "engine/net/UdpSocket.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "multiplayer/JoinablePlayer.h"
#include "multiplayer/LanSettings.h"
#include "multiplayer/PacketCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorbel {

class LobbyControl final : public engine::Component {
    ENGINE_COMPONENT(LobbyControl, engine::Component)
public:
    static inline thread_local engine::Ref<LobbyControl> Instance;

    static constexpr const char* join_list_window = "Friends - Join List";
    // Seconds between presence broadcasts, between join requests, and before
    // a join is given up.
    static constexpr float presence_interval = 0.5f;
    static constexpr float join_request_interval = 0.25f;
    static constexpr int64_t join_timeout_ms = 12000;

    using GameType = JoinablePlayer::GameType;

    // Set in the scene: the rows' colours and the row template (a copy per row,
    // with JoinFriendsNib and the children "TextUsername", "TextBattle" and "circle").
    engine::Color col_compatible{0.3f, 0.85f, 0.4f, 1};
    engine::Color col_incompatible{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::GameObject> template_join_nib;

    // Nothing in the game sets it: without it the iPhone cannot use the local network.
    static inline bool ios_has_permission = false;
    // The local network's features wait on the iPhone for that permission.
    static bool LocalNetworkRefused();

    // --- Called by the screens that open the list (arena, trade, recommendation).

    // Ends any match at once, then after `delay` shows the join list with the
    // screen's title, back action and text, and starts announcing this device.
    void DelayedShowJoinList(float delay, const std::string& header, header_text_col_t header_col,
                             std::function<void()> on_press_menu,
                             menu_button_text_col_t menu_button_text_col, const std::string& info_str,
                             engine::Color search_wifi_text_col, GameType game_type, std::function<void()> on_connected,
                             std::function<void()> on_opponent_left,
                             std::function<void(PacketCollection&)> on_receive_data,
                             std::function<void()> on_try_to_join_self);
    // Removes the join list from the screen.
    void ExitSearchScreen();
    // Says goodbye and stops announcing and listening; closes the sockets
    // with `clean_up_clients`, and the join socket too with `end_host_listen`.
    void EndBroadcasting(bool clean_up_clients, bool end_host_listen);
    // Ends the game channel, then closes and forgets the join sockets.
    void ExitMatch();
    // The full shutdown at quit and restart: goodbye, every socket, the channel.
    void EndAll();

    // --- Called by the rows and by template buttons.
    void ClickJoinNib(int32_t index);
    // A join without ClickJoinNib's checks.
    void AttemptToJoinGame(const JoinablePlayer& hostPlayer);

    // --- Called by the game channel.

    // Decodes a complete body and dispatches it on its "type". Decoding errors
    // go back to the channel, which logs them.
    engine::Status ProcessReceiveData(std::span<const uint8_t> bytes);
    void SendHeartbeat();
    // The peer fell silent: tells the screen, then ends the match.
    void HeartbeatTimeout();

    // This device's address as announced, or "Local IP Address Not Found!".
    engine::Result<std::string> GetLocalIPAddress() const;

    // --- State read by the screens after a join.
    bool is_host = false;
    std::string other_player_name = "???";
    bool join_succeeded = false;

    std::function<void()> on_connected;
    std::function<void()> on_opponent_left;
    std::function<void(PacketCollection&)> on_receive_data;
    std::function<void()> on_try_to_join_self;

    // The presence sender, the discovery listener, the join socket (on the
    // host the game channel's), and the joiner's join and channel socket.
    std::unique_ptr<engine::UdpSocket> broadcast_availability_client;
    std::unique_ptr<engine::UdpSocket> joinable_players_listener;
    std::unique_ptr<engine::UdpSocket> host_listen;
    std::unique_ptr<engine::UdpSocket> client_connect;

    GameType my_game_type = GameType::ARENA_NEW;
    std::vector<JoinablePlayer> joinable_players;
    std::vector<engine::Ref<engine::GameObject>> instantiated_join_nibs;

    engine::RoutineHandle join_routine;
    engine::RoutineHandle show_dots;
    engine::RoutineHandle broadcast_as_joinable;
    engine::RoutineHandle refresh_joinable_players;
    engine::RoutineHandle listen_for_join_requests;

    // The host this device is joining, while it is joining: "JoinSucceed" is
    // taken from no one else and at no other time.
    std::optional<engine::Ipv4Endpoint> joining_host;
    // Why the lobby could not start, when it could not (shown instead of the dots).
    std::string lobby_failure;

    static void Reflect(engine::TypeBuilder<LobbyControl>& type);

protected:
    void Awake() override { Instance = this; }
    // The application quits or the scene goes: the goodbye, every socket closed.
    void OnDestroy() override { EndAll(); }

private:
    engine::Routine ShowJoinListAfter(float delay, std::string header, header_text_col_t header_col,
                                      std::function<void()> on_press_menu,
                                      menu_button_text_col_t menu_button_text_col,
                                      std::string info_str, engine::Color search_wifi_text_col, GameType game_type);
    engine::GameObject* JoinListWindow() const;
    engine::Result<uint32_t> OwnAddress() const;
    // The stored name this device goes by on the local network.
    static std::string Username();

    // Discovery (LobbyControl_Discovery.cpp).
    void StartBroadcasting();
    void RedrawJoinList();
    void HandleReceivedBroadcast(const engine::ReceivedDatagram& datagram);
    void ShowLobbyFailure(const std::string& why);
    engine::Routine BroadcastAsJoinable();
    engine::Routine RefreshJoinablePlayers();
    engine::Routine ShowDots(engine::Color color);
    engine::Routine DelayedCleanupBroadcastClient(std::unique_ptr<engine::UdpSocket> client);
    void SendGoodbye();
    // Opens the socket into `slot` unless one is open there, bound to the
    // lobby's address and `port` (0: the system chooses).
    engine::Status OpenSocket(std::unique_ptr<engine::UdpSocket>& slot, uint16_t port, bool broadcast);

    // Joining (LobbyControl_Join.cpp).
    void StartJoinRoutine(const JoinablePlayer& hostPlayer);
    void BroadcastAgainOnJoinFailed();
    void FailJoin();
    engine::Routine JoinRoutine(engine::Ipv4Endpoint hostPlayer_endpoint);
    engine::Routine ListenForJoinRequests();
    void AcceptJoinRequest(const std::string& username, const engine::Ipv4Endpoint& source);
    void JoinCompleted(const PacketCollection& collection);
    void SendConnectionSucceeded();

    void CleanupBroadcastClient();
    void CleanupListeningClient();
    void CleanUpJoinRequestClient();
    void CleanUpGameClient();

    LanSettings lan_;
    engine::RoutineHandle delayed_show_join_list_;
    // Texts from the network that the discovery listener and the join socket
    // refuse: anyone on the network can send thousands a second.
    engine::RateLimitedLog refused_texts_{"refused", "lobby texts", [](const std::string& line) { LogRefusal(line); }};
    static void LogRefusal(const std::string& line);
    void RefuseText(std::string line);
};

}  // namespace zorbel
