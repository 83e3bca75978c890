#include "multiplayer/LobbyControl.h"

#include "multiplayer/UdpUtilities.h"

namespace zorbel {

ENGINE_REGISTER_COMPONENT(LobbyControl);

engine::Status LobbyControl::ProcessReceiveData(std::span<const uint8_t> bytes) {
    PacketCollection collection;
    if (auto decoded = collection.ConstructFromIncoming(bytes); !decoded) return decoded;
    const std::string type = collection.GetString("type");
    if (type == "JoinSucceed") {
        join_succeeded = true;
        if (UdpUtilities::Instance) UdpUtilities::Instance->GotHeartbeat();
        other_player_name = collection.GetString("username");
        is_host = false;
        if (on_connected) on_connected();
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

void LobbyControl::HeartbeatTimeout() {
    if (on_opponent_left) on_opponent_left();
    ExitMatch();
}

void LobbyControl::ExitMatch() {
    if (UdpUtilities::Instance) UdpUtilities::Instance->EndAllRoutines();
    host_listen.reset();
    client_connect.reset();
}

void LobbyControl::EndAll() { ExitMatch(); }

}  // namespace zorbel
