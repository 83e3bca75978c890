#pragma once
// The LAN lobby: for now only what the game channel calls (the receive
// handler, heartbeats, the end of a match) and the shutdown. Discovery, the
// join list and the join handshake build on this.
#include "engine/core/Result.h"
#include "engine/net/UdpSocket.h"
#include "engine/scene/Component.h"
#include "multiplayer/PacketCollection.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace zorbel {

class LobbyControl final : public engine::Component {
    ENGINE_COMPONENT(LobbyControl, engine::Component)
public:
    static inline thread_local engine::Ref<LobbyControl> Instance;

    // Decodes a complete body and dispatches it on its "type". Decoding errors
    // go back to the channel, which logs them.
    engine::Status ProcessReceiveData(std::span<const uint8_t> bytes);
    void SendHeartbeat();
    // The peer fell silent: tells the screen, then ends the match.
    void HeartbeatTimeout();
    // Ends the game channel, then closes and forgets the join sockets.
    void ExitMatch();
    // The full shutdown at quit and restart.
    void EndAll();

    bool is_host = false;
    std::string other_player_name = "???";
    bool join_succeeded = false;

    // Set by the screen that opened the join list.
    std::function<void()> on_connected;
    std::function<void()> on_opponent_left;
    std::function<void(PacketCollection&)> on_receive_data;

    // The host's join socket, bound to the game port; the joiner's join socket
    // on a system-chosen port. The one that joined carries the game channel.
    std::unique_ptr<engine::UdpSocket> host_listen;
    std::unique_ptr<engine::UdpSocket> client_connect;

protected:
    void Awake() override { Instance = this; }
};

}  // namespace zorbel
