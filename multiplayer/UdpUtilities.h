#pragma once
// The game channel as the hub sees it: the lobby and the screens reach it
// through Instance; it hands complete bodies to the lobby and its errors to the
// error log. The channel's logic is UdpGameChannel.
#include "engine/net/UdpSocket.h"
#include "multiplayer/UdpGameChannel.h"

#include <functional>
#include <string>

namespace zorbel {

class UdpUtilities final : public UdpChannelListener {
public:
    static inline thread_local UdpUtilities* Instance = nullptr;

    UdpUtilities(MillisecondClock clock, uint32_t id_seed);
    ~UdpUtilities() override;
    UdpUtilities(const UdpUtilities&) = delete;
    UdpUtilities& operator=(const UdpUtilities&) = delete;

    void StartSendReceiveGameData(engine::DatagramSocket& game_client, engine::Ipv4Endpoint game_ep) {
        channel_.StartSendReceiveGameData(game_client, game_ep);
    }
    void EndAllRoutines() { channel_.EndAllRoutines(); }
    engine::Status SendData(const PacketCollection& collection) { return channel_.SendData(collection); }
    void GotHeartbeat() { channel_.GotHeartbeat(); }

    // One frame of the channel's three routines: the receive pass, the send
    // pump and the maintenance step, in that order.
    void Update();

    UdpGameChannel& channel() { return channel_; }

    // Where errors and engine notes go.
    std::function<void(const std::string&)> error_sink;
    std::function<void(const std::string&)> engine_log_sink;

private:
    engine::Status ProcessReceiveData(std::span<const uint8_t> body) override;
    bool JoinSucceeded() const override;
    void SendHeartbeat() override;
    void HeartbeatTimeout() override;
    void LogError(const std::string& text) override;
    void LogEngine(const std::string& text) override;

    UdpGameChannel channel_;
};

}  // namespace zorbel
