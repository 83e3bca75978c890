// Game channel datagrams come from the other device. The input is a run of
// datagrams, each behind a 2-byte little-endian length, all from the peer; the
// channel must take any of them without crashing or growing without bound.
#include "engine/net/UdpSocket.h"
#include "multiplayer/UdpGameChannel.h"
#include "tests/multiplayer/ChannelHarness.h"

#include <cstddef>
#include <cstdint>

namespace {

class DecodingListener : public zorbel::UdpChannelListener {
public:
    engine::Status ProcessReceiveData(std::span<const uint8_t> body) override {
        zorbel::PacketCollection decoded;
        return decoded.ConstructFromIncoming(body);
    }
    bool JoinSucceeded() const override { return true; }
    void SendHeartbeat() override {}
    void HeartbeatTimeout() override {}
    void LogError(const std::string&) override {}
    void LogEngine(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorbel::test::QueueSocket socket;
    DecodingListener listener;
    double now_ms = 0;
    zorbel::UdpGameChannel channel(listener, [&now_ms] { return now_ms; }, 1);
    channel.StartSendReceiveGameData(socket, socket.peer);
    size_t at = 0;
    while (at + 2 <= size) {
        size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        socket.waiting.emplace_back(data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    // Several frames, since an error ends a frame's pass and the rest is read
    // in the next one.
    for (int frame = 0; frame < 64 && !socket.waiting.empty(); ++frame) {
        now_ms += 1000.0 / 60.0;
        channel.ListenForGameMoves();
        channel.SendGameMoves();
        channel.MaintenenceLoop();
    }
    return 0;
}
