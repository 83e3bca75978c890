#pragma once
// The game channel as a component on the hub: the lobby and the screens reach
// it through Instance. Three routines drive the channel's logic
// (UdpGameChannel): the receive pass, the send pump and the maintenance step,
// each once per frame; the logic keeps its own 20 ms and 2 s schedules, so the
// pump ticks 50 times a second at any frame rate.
#include "engine/net/UdpSocket.h"
#include "engine/scene/Component.h"
#include "multiplayer/UdpGameChannel.h"

#include <functional>
#include <optional>
#include <string>

namespace zorbel {

class UdpUtilities final : public engine::Component, public UdpChannelListener {
    ENGINE_COMPONENT(UdpUtilities, engine::Component)
public:
    static inline thread_local engine::Ref<UdpUtilities> Instance;

    // Keeps the socket (owned by the lobby) and the peer, then starts the three
    // routines; the receive pass runs its first pass at once.
    void StartSendReceiveGameData(engine::DatagramSocket& game_client, engine::Ipv4Endpoint game_ep);
    // Stops the routines and empties the tables. Safe from inside any of them.
    void EndAllRoutines();
    // Queues a body; refused when it is too large for the header's chunk count.
    engine::Status SendData(const PacketCollection& collection, UdpDelivery delivery = UdpDelivery::unordered);
    void GotHeartbeat();

    UdpGameChannel& channel() { return *channel_; }

    engine::RoutineHandle listen_for_game_moves;
    engine::RoutineHandle send_game_moves;
    engine::RoutineHandle maintenence_loop;

protected:
    void Awake() override;

private:
    void StopRoutines();
    engine::Routine ListenForGameMoves();
    engine::Routine SendGameMoves();
    engine::Routine MaintenenceLoop();

    engine::Status ProcessReceiveData(std::span<const uint8_t> body) override;
    bool JoinSucceeded() const override;
    void SendHeartbeat() override;
    void HeartbeatTimeout() override;
    void LogError(const std::string& text) override;
    void LogEngine(const std::string& text) override;

    std::optional<UdpGameChannel> channel_;
};

}  // namespace zorbel
