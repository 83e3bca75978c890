#pragma once
// Two game channels over real UDP sockets on loopback, on a simulated clock,
// with an optional relay between them that drops, duplicates and reorders
// datagrams from a seeded random. Shared by the channel tests and the
// benchmark.
#include "engine/net/UdpSocket.h"
#include "multiplayer/UdpGameChannel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorbel::test {

struct SimulatedClock {
    double now_ms = 0;
    MillisecondClock Reader() {
        return [this] { return now_ms; };
    }
};

inline std::unique_ptr<engine::UdpSocket> OpenLoopbackSocket() {
    auto opened = engine::UdpSocket::Open({.bind = {engine::Ipv4Endpoint::loopback_address, 0}});
    if (!opened) throw std::runtime_error(opened.error().message);
    return std::move(*opened);
}

// A socket without a network: what a test pushes to `waiting` is received
// from `peer`, and sends go nowhere. For floods too large for a real socket's
// buffer (the fuzz targets, the benchmarks).
class QueueSocket : public engine::DatagramSocket {
public:
    bool IsOpen() const override { return true; }
    engine::UdpSendResult SendTo(std::span<const uint8_t>, const engine::Ipv4Endpoint&) override { return {}; }
    engine::Result<std::optional<engine::ReceivedDatagram>> Receive() override {
        if (waiting.empty()) return std::optional<engine::ReceivedDatagram>();
        engine::ReceivedDatagram datagram{std::move(waiting.front()), peer};
        waiting.pop_front();
        return std::optional<engine::ReceivedDatagram>(std::move(datagram));
    }
    engine::Status SetReceiveBufferSize(int) override { return {}; }
    engine::Status SetSendBufferSize(int) override { return {}; }

    engine::Ipv4Endpoint peer{engine::Ipv4Endpoint::loopback_address, 10664};
    std::deque<ByteArray> waiting;
};

// One device's side of the channel, with the lobby's part played by the test:
// it records every body, error and call out.
class ChannelDevice : public UdpChannelListener {
public:
    ChannelDevice(SimulatedClock& clock, uint32_t seed)
        : socket(OpenLoopbackSocket()), channel(*this, clock.Reader(), seed), clock_(clock) {}

    void Step() {
        channel.ListenForGameMoves();
        channel.SendGameMoves();
        channel.MaintenenceLoop();
    }

    engine::Status ProcessReceiveData(std::span<const uint8_t> body) override {
        if (on_body) return on_body(body);
        PacketCollection decoded;
        if (auto status = decoded.ConstructFromIncoming(body); !status) return status;
        if (decoded.GetString("type") == "Heartbeat") {
            channel.GotHeartbeat();
            heartbeats_at.push_back(clock_.now_ms);
        } else {
            delivered.emplace_back(body.begin(), body.end());
        }
        return {};
    }
    bool JoinSucceeded() const override { return join_succeeded; }
    void SendHeartbeat() override {
        PacketCollection heartbeat;
        heartbeat.AddString("type", "Heartbeat");
        ++heartbeats_sent;
        (void)channel.SendData(heartbeat);
    }
    void HeartbeatTimeout() override {
        ++timeouts;
        channel.EndAllRoutines();
    }
    void LogError(const std::string& text) override { errors.push_back(text); }
    void LogEngine(const std::string& text) override { engine_log.push_back(text); }

    std::unique_ptr<engine::DatagramSocket> socket;
    UdpGameChannel channel;
    std::vector<ByteArray> delivered;
    std::vector<std::string> errors;
    std::vector<std::string> engine_log;
    bool join_succeeded = false;
    int heartbeats_sent = 0;
    std::vector<double> heartbeats_at;  // when the peer's heartbeats arrived
    int timeouts = 0;
    // Takes over the handling of bodies when set.
    std::function<engine::Status(std::span<const uint8_t>)> on_body;

private:
    SimulatedClock& clock_;
};

struct LinkFaults {
    double drop = 0;
    double duplicate = 0;
    double reorder = 0;  // held back and sent after the datagram that follows it
};

// Sits between two devices: each device's peer is the relay face it talks to,
// so every datagram crosses real sockets twice.
class DatagramRelay {
public:
    DatagramRelay(engine::Ipv4Endpoint a, engine::Ipv4Endpoint b, LinkFaults faults, uint32_t seed)
        : a_(a), b_(b), faults_(faults), random_(seed), face_a_(OpenLoopbackSocket()), face_b_(OpenLoopbackSocket()) {}

    engine::Ipv4Endpoint face_a() const { return face_a_->LocalEndpoint(); }
    engine::Ipv4Endpoint face_b() const { return face_b_->LocalEndpoint(); }

    void Pump() {
        Forward(*face_a_, a_, *face_b_, b_);
        Forward(*face_b_, b_, *face_a_, a_);
    }

    int forwarded = 0;
    int dropped = 0;
    // Drops, besides the random faults, each datagram it says to; `a_to_b`
    // tells the way the datagram goes.
    std::function<bool(std::span<const uint8_t> datagram, bool a_to_b)> drop_if;

private:
    struct Held {
        ByteArray bytes;
        engine::UdpSocket* out;
        engine::Ipv4Endpoint to;
    };

    double Draw() { return static_cast<double>(random_()) / 4294967296.0; }

    void Forward(engine::UdpSocket& in, engine::Ipv4Endpoint from, engine::UdpSocket& out, engine::Ipv4Endpoint to) {
        while (true) {
            auto received = in.Receive();
            if (!received.ok() || !received->has_value()) break;
            if ((*received)->source != from) continue;
            ByteArray bytes = std::move((*received)->bytes);
            double roll = Draw();
            if (roll < faults_.drop || (drop_if && drop_if(bytes, from == a_))) {
                ++dropped;
                continue;
            }
            if (roll < faults_.drop + faults_.reorder) {
                held_.push_back({std::move(bytes), &out, to});
                continue;
            }
            Send(out, bytes, to);
            if (roll < faults_.drop + faults_.reorder + faults_.duplicate) Send(out, bytes, to);
            for (auto& late : held_) Send(*late.out, late.bytes, late.to);
            held_.clear();
        }
    }

    void Send(engine::UdpSocket& out, const ByteArray& bytes, engine::Ipv4Endpoint to) {
        ++forwarded;
        (void)out.SendTo(bytes, to);
    }

    engine::Ipv4Endpoint a_, b_;
    LinkFaults faults_;
    std::mt19937 random_;
    std::unique_ptr<engine::UdpSocket> face_a_, face_b_;
    std::vector<Held> held_;
};

// Two devices, started and joined, stepped frame by frame at 60 frames a second.
struct ChannelPair {
    explicit ChannelPair(std::optional<LinkFaults> faults = std::nullopt, uint32_t seed = 7)
        : a(clock, seed), b(clock, seed + 1) {
        auto& socket_a = static_cast<engine::UdpSocket&>(*a.socket);
        auto& socket_b = static_cast<engine::UdpSocket&>(*b.socket);
        if (faults) relay.emplace(socket_a.LocalEndpoint(), socket_b.LocalEndpoint(), *faults, seed * 31 + 3);
        a.join_succeeded = b.join_succeeded = true;
        a.channel.StartSendReceiveGameData(*a.socket, relay ? relay->face_a() : socket_b.LocalEndpoint());
        b.channel.StartSendReceiveGameData(*b.socket, relay ? relay->face_b() : socket_a.LocalEndpoint());
    }

    void StepFrame() {
        clock.now_ms += 1000.0 / 60.0;
        a.Step();
        if (relay) relay->Pump();
        b.Step();
        if (relay) relay->Pump();
    }

    // Steps until the condition holds, at most the given simulated seconds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            StepFrame();
        }
        return done();
    }

    bool Idle() const {
        return a.channel.currently_sending().empty() && b.channel.currently_sending().empty();
    }

    SimulatedClock clock;
    ChannelDevice a;
    ChannelDevice b;
    std::optional<DatagramRelay> relay;
};

}  // namespace zorbel::test
