// The join handshake: the joiner's requests until the host answers over the
// game channel, and the host's listener that accepts the first good request.
#include "multiplayer/LobbyControl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "multiplayer/LobbyTexts.h"
#include "multiplayer/UdpUtilities.h"

namespace zorbel {
namespace {

using popup_color = PopupController::popup_color;

constexpr int kMaxJoinDatagramsPerFrame = 64;

}  // namespace

void LobbyControl::ClickJoinNib(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= joinable_players.size()) {
        LogError("ERROR: no device listed at row " + std::to_string(index));
        return;
    }
    const JoinablePlayer hostPlayer = joinable_players[static_cast<size_t>(index)];
    auto own = OwnAddress();
    if (!own) {
        LogError("ERROR: cannot join: " + own.error().message);
        FailJoin();
        return;
    }
    if (hostPlayer.endPoint.address == *own) {
        if (on_try_to_join_self) on_try_to_join_self();
        return;
    }
    PopupController* popups = PopupController::Instance.get();
    if (hostPlayer.game_type != my_game_type) {
        PlayPopupSound();
        if (popups)
            popups->ShowPopupOkay(Translated("ERROR"), "Could not join - wrong game type!", popup_color::lt_grey, nullptr,
                                  "OKAY");
        return;
    }
    if (popups) {
        popups->ShowPopupProcessing(
            PopupController::InsertOutsideText(TranslatedArena("Joining PLAYER_NAME"), "PLAYER_NAME", hostPlayer.username),
            popup_color::green);
    }
    AttemptToJoinGame(hostPlayer);
}

void LobbyControl::AttemptToJoinGame(const JoinablePlayer& hostPlayer) {
    EndBroadcasting(true, true);
    StartJoinRoutine(hostPlayer);
}

void LobbyControl::StartJoinRoutine(const JoinablePlayer& hostPlayer) {
    if (engine::Status opened = OpenSocket(client_connect, 0, false); !opened) {
        LogError("ERROR: cannot join: " + opened.error().message);
        FailJoin();
        return;
    }
    if (UdpUtilities* channel = UdpUtilities::Instance.get())
        channel->StartSendReceiveGameData(*client_connect, hostPlayer.endPoint);
    joining_host = hostPlayer.endPoint;
    // The host's first message may come before its "JoinSucceed": the screen
    // names the host as listed until then.
    other_player_name = hostPlayer.username;
    StopRoutine(join_routine);
    join_routine = StartRoutine(JoinRoutine(hostPlayer.endPoint));
}

engine::Routine LobbyControl::JoinRoutine(engine::Ipv4Endpoint hostPlayer_endpoint) {
    join_succeeded = false;
    const engine::Stopwatch waited = engine::Stopwatch::StartNew();
    auto own = OwnAddress();
    if (!own) {
        LogError("ERROR: cannot join: " + own.error().message);
        FailJoin();
        co_return;
    }
    const std::vector<uint8_t> request = LobbyDatagram(JoinRequestText(Username(), *own));
    while (!join_succeeded) {
        if (waited.ElapsedMilliseconds() >= join_timeout_ms) {
            FailJoin();
            co_return;
        }
        const engine::UdpSendResult sent = client_connect ? client_connect->SendTo(request, hostPlayer_endpoint)
                                                          : engine::UdpSendResult{engine::UdpSendOutcome::failed, "no join socket"};
        // The next request goes out in a quarter second; the time-out ends it all.
        if (sent.outcome == engine::UdpSendOutcome::failed) LogError("ERROR: join request: " + sent.error);
        co_await engine::Wait(join_request_interval);
    }
}

// Every way a join ends without a host leads here: a popup with its button,
// then the list again from scratch.
void LobbyControl::FailJoin() {
    joining_host.reset();
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay("Failed", "Failed to join player. They may have quit the game", popup_color::blue, nullptr,
                              "OKAY");
    }
    PlayPopupSound();
    if (UdpUtilities* channel = UdpUtilities::Instance.get()) channel->EndAllRoutines();
    BroadcastAgainOnJoinFailed();
}

void LobbyControl::BroadcastAgainOnJoinFailed() {
    joinable_players.clear();
    RedrawJoinList();
    StartBroadcasting();
}

engine::Routine LobbyControl::ListenForJoinRequests() {
    while (host_listen) {
        for (int read = 0; read < kMaxJoinDatagramsPerFrame; ++read) {
            auto received = host_listen->Receive();
            if (!received) {
                LogError("ERROR: join socket: " + received.error().message);
                break;
            }
            if (!received->has_value()) break;
            const engine::ReceivedDatagram& datagram = **received;
            if (datagram.bytes.empty()) continue;
            // Anything but a good request is consumed and ends this frame's reading.
            auto request = ParseJoinRequest(datagram.bytes);
            if (!request) {
                RefuseText("join socket: from " + datagram.source.ToString() + ": " + request.error().message);
                break;
            }
            if (!request->has_value()) break;
            // The joiner's channel is fixed to where its requests come from, so
            // the address it announces must be that one.
            if ((*request)->address != datagram.source.address) {
                RefuseText("join request refused: it announces " +
                           engine::Ipv4Endpoint::AddressToString((*request)->address) + " but comes from " +
                           datagram.source.ToString());
                break;
            }
            AcceptJoinRequest((*request)->username, datagram.source);
            co_return;
        }
        refused_texts_.Flush(engine::Time::realtimeSinceStartupAsDouble());
        co_await engine::NextFrame();
    }
}

void LobbyControl::AcceptJoinRequest(const std::string& username, const engine::Ipv4Endpoint& source) {
    EndBroadcasting(true, false);
    other_player_name = username;
    join_succeeded = true;
    engine::Debug::Log("Switching to game-specific communication.");
    if (UdpUtilities* channel = UdpUtilities::Instance.get()) channel->StartSendReceiveGameData(*host_listen, source);
    SendConnectionSucceeded();
    ExitSearchScreen();
    is_host = true;
    // The listener that called this ends now; later requests reach the channel, which drops them.
    listen_for_join_requests = {};
    if (on_connected) on_connected();
}

void LobbyControl::SendConnectionSucceeded() {
    PacketCollection succeeded;
    succeeded.AddString("type", "JoinSucceed");
    succeeded.AddString("username", Username());
    if (UdpUtilities* channel = UdpUtilities::Instance.get()) {
        // Ordered: the screen's own ordered messages, sent once it has joined, arrive after it.
        if (engine::Status sent = channel->SendData(succeeded, UdpDelivery::ordered); !sent) {
            LogError("ERROR: " + sent.error().message);
        }
    }
}

void LobbyControl::JoinCompleted(const PacketCollection& collection) {
    // Only the host this device asked, and only while it is asking.
    if (!joining_host || join_succeeded) {
        engine::Debug::Log("\"JoinSucceed\" ignored: this device is not joining now");
        return;
    }
    join_succeeded = true;
    joining_host.reset();
    if (UdpUtilities* channel = UdpUtilities::Instance.get()) channel->GotHeartbeat();
    other_player_name = collection.GetString("username");
    ExitSearchScreen();
    is_host = false;
    if (on_connected) on_connected();
}

}  // namespace zorbel
