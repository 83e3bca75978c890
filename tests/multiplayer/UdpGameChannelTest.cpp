#include "multiplayer/UdpGameChannel.h"

#include "tests/multiplayer/ChannelHarness.h"
#include "tests/support/PeakMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace zorbel {
namespace {

using test::ChannelDevice;
using test::ChannelPair;
using test::SimulatedClock;

ByteArray Body(size_t size, uint8_t salt = 0) {
    ByteArray body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(i * 7 + salt);
    return body;
}

PacketCollection Message(const std::string& type, size_t payload = 0) {
    PacketCollection message;
    message.AddString("type", type);
    if (payload) message.AddByteArray("data", Body(payload));
    return message;
}

ByteArray Datagram(UdpDatagramKind kind, int32_t id, uint16_t index, uint16_t count, const ByteArray& payload = {}) {
    ByteArray datagram;
    UdpChunkHeader{kind, id, index, count}.AppendTo(datagram);
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    return datagram;
}

// One device against a bare socket that the test drives by hand: it sees the
// exact datagrams and sends whatever it likes.
struct ScriptedPeer {
    ScriptedPeer() : device(clock, 11), peer(test::OpenLoopbackSocket()) {
        device.join_succeeded = true;
        device.channel.StartSendReceiveGameData(*device.socket, peer->LocalEndpoint());
    }

    engine::Ipv4Endpoint device_endpoint() const {
        return static_cast<engine::UdpSocket&>(*device.socket).LocalEndpoint();
    }
    void Send(const ByteArray& datagram) { ASSERT_TRUE(peer->SendTo(datagram, device_endpoint()).ok()); }
    void StepFrame() {
        clock.now_ms += 1000.0 / 60.0;
        device.Step();
    }
    std::vector<ByteArray> Drain() {
        std::vector<ByteArray> datagrams;
        while (true) {
            auto received = peer->Receive();
            if (!received.ok() || !received->has_value()) return datagrams;
            datagrams.push_back((*received)->bytes);
        }
    }
    std::vector<ByteArray> DrainAfterFrames(int frames) {
        std::vector<ByteArray> datagrams;
        for (int i = 0; i < frames; ++i) {
            StepFrame();
            for (auto& datagram : Drain()) datagrams.push_back(std::move(datagram));
        }
        return datagrams;
    }

    SimulatedClock clock;
    ChannelDevice device;
    std::unique_ptr<engine::UdpSocket> peer;
};

TEST(UdpGameChannel, BodiesAreCutIntoChunksOfTheWireFormat) {
    struct Case {
        size_t body;
        std::vector<size_t> datagram_sizes;
    } cases[] = {{0, {9}}, {1015, {1024}}, {1016, {1024, 10}}, {3000, {1024, 1024, 979}}};
    for (const auto& c : cases) {
        ScriptedPeer script;
        script.device.join_succeeded = false;  // no heartbeats in the way
        ByteArray body = Body(c.body);
        ASSERT_TRUE(script.device.channel.SendBody(body).ok());
        int32_t id = script.device.channel.currently_sending().begin()->first;
        auto datagrams = script.DrainAfterFrames(3);
        ASSERT_EQ(datagrams.size(), c.datagram_sizes.size()) << c.body;
        ByteArray joined;
        for (size_t i = 0; i < datagrams.size(); ++i) {
            EXPECT_EQ(datagrams[i].size(), c.datagram_sizes[i]);
            auto header = UdpChunkHeader::Read(datagrams[i]);
            ASSERT_TRUE(header);
            EXPECT_EQ(datagrams[i][0], 1);
            EXPECT_EQ(header->message_id, id);
            EXPECT_EQ(header->chunk_index, i);
            EXPECT_EQ(header->chunk_count, datagrams.size());
            joined.insert(joined.end(), datagrams[i].begin() + 9, datagrams[i].end());
        }
        EXPECT_EQ(joined, body);
    }
    ByteArray header;
    UdpChunkHeader{UdpDatagramKind::ack, 0x01020304, 0x0506, 0x0708}.AppendTo(header);
    EXPECT_EQ(header, (ByteArray{2, 4, 3, 2, 1, 6, 5, 8, 7}));
}

// Ticks due in a frame all run, so 60 frames a second still give 50 ticks of
// 4 datagrams; the queued messages share each tick's budget in turn.
TEST(UdpGameChannel, PumpSendsFourDatagramsPerTickFiftyTicksASecondRoundRobin) {
    ScriptedPeer script;
    script.device.join_succeeded = false;
    ASSERT_TRUE(script.device.channel.SendBody(Body(345 * 1015)).ok());
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(script.device.channel.SendData(Message("Small")).ok());

    std::vector<ByteArray> first_frame = script.DrainAfterFrames(2);  // 33 ms: the tick at 20 ms
    ASSERT_EQ(first_frame.size(), 4u);
    std::set<int32_t> ids;
    for (const auto& datagram : first_frame) ids.insert(UdpChunkHeader::Read(datagram)->message_id);
    EXPECT_EQ(ids.size(), 4u);

    auto rest_of_second = script.DrainAfterFrames(58);
    EXPECT_EQ(first_frame.size() + rest_of_second.size(), 200u);
    // All nine small messages went out in the first three ticks, not after the
    // large body's 345 chunks.
    std::set<int32_t> small_ids;
    for (const auto& [id, message] : script.device.channel.currently_sending())
        if (message.total_chunks == 1) small_ids.insert(id);
    size_t seen_small = 0;
    for (size_t i = 0; i < 12; ++i) {
        auto datagram = i < 4 ? first_frame[i] : rest_of_second[i - 4];
        seen_small += small_ids.contains(UdpChunkHeader::Read(datagram)->message_id);
    }
    EXPECT_EQ(seen_small, 9u);

    // A frame that took a second catches up a few ticks, not fifty at once.
    script.clock.now_ms += 1000;
    script.device.Step();
    EXPECT_EQ(script.Drain().size(), UdpGameChannel::max_ticks_per_step * 4u);
    EXPECT_EQ(script.DrainAfterFrames(60).size(), 200u);  // and then goes on at its pace
}

// The schedule sends a chunk again 250, 400, 550... ms after its last
// scheduled send; in between, the idle pump adds a few spare copies.
TEST(UdpGameChannel, UnacknowledgedChunksAreResentAtGrowingIntervalsWithoutLimit) {
    ScriptedPeer script;
    script.device.join_succeeded = false;
    ASSERT_TRUE(script.device.channel.SendBody(Body(10)).ok());
    std::vector<double> sent_at;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        script.StepFrame();
        for (size_t sent = script.Drain().size(); sent > 0; --sent) sent_at.push_back(script.clock.now_ms);
    }
    constexpr size_t per_interval = 1 + UdpGameChannel::max_spare_copies;
    ASSERT_GE(sent_at.size(), 6 * per_interval);
    for (size_t i = 1; i < 6; ++i) {
        double wait = 250 + 150 * (i - 1);
        double gap = sent_at[i * per_interval] - sent_at[(i - 1) * per_interval];
        EXPECT_GE(gap, wait - 20) << i;  // the check runs on ticks, the send on a later tick
        EXPECT_LE(gap, wait + 40) << i;
    }
    for (size_t i = 1; i < sent_at.size(); ++i) {
        EXPECT_GE(sent_at[i] - sent_at[i - 1], UdpGameChannel::spare_copy_gap_ms - 17) << i;
    }
    // An ack for a chunk that is not awaited or a message not sent changes nothing.
    int32_t id = script.device.channel.currently_sending().begin()->first;
    script.Send(Datagram(UdpDatagramKind::ack, id + 1, 0, 1));
    script.Send(Datagram(UdpDatagramKind::ack, id, 3, 1));
    script.StepFrame();
    EXPECT_EQ(script.device.channel.currently_sending().size(), 1u);
    // Once acknowledged, the message is gone and nothing more goes out.
    bool acked = false;
    for (int frame = 0; frame < 120 && !acked; ++frame) {
        script.StepFrame();
        for (const auto& datagram : script.Drain()) {
            auto header = UdpChunkHeader::Read(datagram);
            script.Send(Datagram(UdpDatagramKind::ack, header->message_id, header->chunk_index, header->chunk_count));
            acked = true;
        }
    }
    script.StepFrame();
    EXPECT_TRUE(script.device.channel.currently_sending().empty());
    EXPECT_TRUE(script.DrainAfterFrames(120).empty());
}

TEST(UdpGameChannel, ReceivedChunksAreCountedOnceAcknowledgedAlwaysAndDeliveredOnce) {
    ScriptedPeer script;
    script.device.join_succeeded = false;
    ByteArray body = Message("Move", 1500).ConvertForOutgoing();
    ByteArray first(body.begin(), body.begin() + 1015), second(body.begin() + 1015, body.end());

    script.Send(Datagram(UdpDatagramKind::data, 42, 1, 2, second));
    script.Send(Datagram(UdpDatagramKind::data, 42, 1, 2, second));
    script.StepFrame();
    EXPECT_TRUE(script.device.delivered.empty());
    EXPECT_EQ(script.device.channel.currently_receiving().at(42).total_received, 1);
    script.Send(Datagram(UdpDatagramKind::data, 42, 0, 2, first));
    script.StepFrame();
    ASSERT_EQ(script.device.delivered.size(), 1u);
    EXPECT_EQ(script.device.delivered[0], body);
    EXPECT_TRUE(script.device.channel.currently_receiving().empty());
    // Each chunk that arrives, duplicates too, is answered by two copies of its header.
    auto acks = script.Drain();
    const ByteArray ack_1 = Datagram(UdpDatagramKind::ack, 42, 1, 2), ack_0 = Datagram(UdpDatagramKind::ack, 42, 0, 2);
    EXPECT_EQ(acks, (std::vector<ByteArray>{ack_1, ack_1, ack_1, ack_1, ack_0, ack_0}));

    // A copy within 30 s is acknowledged and not delivered again; once the
    // delivery record has aged out, the copy is a new delivery.
    ByteArray single = Message("Ping").ConvertForOutgoing();
    script.Send(Datagram(UdpDatagramKind::data, 7, 0, 1, single));
    script.StepFrame();
    script.clock.now_ms += 20000;
    script.Send(Datagram(UdpDatagramKind::data, 7, 0, 1, single));
    script.StepFrame();
    EXPECT_EQ(script.device.delivered.size(), 2u);
    EXPECT_EQ(script.Drain().size(), 2u * UdpGameChannel::acks_per_chunk);
    script.clock.now_ms += 12000;
    script.StepFrame();  // the maintenance step ages the record
    script.Send(Datagram(UdpDatagramKind::data, 7, 0, 1, single));
    script.StepFrame();
    EXPECT_EQ(script.device.delivered.size(), 3u);
    EXPECT_TRUE(script.device.errors.empty());
}

TEST(UdpGameChannel, OddDatagramsAreSkippedOrEndTheFramesPassAndOthersAreNotHeard) {
    ScriptedPeer script;
    script.device.join_succeeded = false;
    ByteArray ping = Message("Ping").ConvertForOutgoing();
    script.Send({});                        // skipped
    script.Send({0, 'Z', 'o'});             // a late join request
    script.Send({1, 2, 3, 4, 5});           // shorter than its header: ends the pass
    script.Send(Datagram(UdpDatagramKind::data, 1, 0, 1, ping));
    script.Send(Datagram(UdpDatagramKind{9}, 2, 0, 1));  // unknown kind: ignored
    script.StepFrame();
    EXPECT_TRUE(script.device.delivered.empty());
    ASSERT_EQ(script.device.errors.size(), 1u);
    EXPECT_NE(script.device.errors[0].find("shorter than its 9-byte header"), std::string::npos);
    EXPECT_EQ(script.device.engine_log, (std::vector<std::string>{"Got SYNC command during gameplay"}));
    script.StepFrame();
    EXPECT_EQ(script.device.delivered.size(), 1u);

    // The right header from a third socket: no record, no delivery, no ack.
    auto stranger = test::OpenLoopbackSocket();
    ASSERT_TRUE(stranger->SendTo(Datagram(UdpDatagramKind::data, 3, 0, 1, ping), script.device_endpoint()).ok());
    script.Drain();
    script.StepFrame();
    EXPECT_EQ(script.device.delivered.size(), 1u);
    EXPECT_TRUE(script.device.channel.currently_receiving().empty());
    EXPECT_TRUE(stranger->Receive()->has_value() == false);
    EXPECT_TRUE(script.Drain().empty());

    // An index not below the count, or a count that differs from the first
    // chunk's, is an error and changes nothing.
    script.Send(Datagram(UdpDatagramKind::data, 4, 2, 2, ping));
    script.StepFrame();
    script.Send(Datagram(UdpDatagramKind::data, 5, 0, 3, ping));
    script.Send(Datagram(UdpDatagramKind::data, 5, 1, 2, ping));
    script.StepFrame();
    EXPECT_EQ(script.device.channel.currently_receiving().at(5).total_received, 1);
    // Within a second of the first, both are told in one line when the second is over.
    for (int frame = 0; frame < 60; ++frame) script.StepFrame();
    ASSERT_EQ(script.device.errors.size(), 2u);
    EXPECT_NE(script.device.errors[1].find("could not handle 2 datagrams from the peer in the last second (last: "
                                           "chunk of message 5 says 2 chunks"),
              std::string::npos)
        << script.device.errors[1];
}

TEST(UdpGameChannel, SilenceEndsTheMatchAtTheFirstMaintenanceStepAfterTwelveSeconds) {
    ScriptedPeer script;
    double timed_out_at = -1;
    for (int frame = 0; frame < 60 * 20 && timed_out_at < 0; ++frame) {
        script.StepFrame();
        if (script.device.timeouts) timed_out_at = script.clock.now_ms;
    }
    EXPECT_GE(timed_out_at, 11999.9);
    EXPECT_LT(timed_out_at, 12100);
    EXPECT_EQ(script.device.timeouts, 1);
    EXPECT_EQ(script.device.heartbeats_sent, 6);
    EXPECT_FALSE(script.device.channel.running());
    EXPECT_TRUE(script.device.channel.currently_sending().empty());

    // Two devices that hear each other's heartbeats stay joined.
    ChannelPair pair;
    pair.RunUntil([] { return false; }, 60);
    EXPECT_EQ(pair.a.timeouts + pair.b.timeouts, 0);
    EXPECT_GE(pair.a.heartbeats_sent, 29);
}

// Three creature videos take longer to send than the silence the peer
// tolerates; the heartbeats queued behind them must still get through.
TEST(UdpGameChannel, LargeBodiesDoNotHoldBackHeartbeats) {
    ChannelPair pair;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pair.a.channel.SendData(Message("TransferCreature", 1 << 20), UdpDelivery::ordered).ok());
    }
    ASSERT_TRUE(pair.RunUntil([&] { return pair.b.delivered.size() == 3; }, 40));
    EXPECT_GT(pair.clock.now_ms, 14000);
    EXPECT_EQ(pair.a.timeouts + pair.b.timeouts, 0);
    // Each heartbeat waits for at most a round of the queue, not for a video.
    ASSERT_GE(pair.b.heartbeats_at.size(), 7u);
    for (size_t i = 1; i < pair.b.heartbeats_at.size(); ++i)
        EXPECT_LT(pair.b.heartbeats_at[i] - pair.b.heartbeats_at[i - 1], 2100) << i;
    EXPECT_TRUE(pair.a.channel.running() && pair.b.channel.running());
}

TEST(UdpGameChannel, TwoDevicesExchangeBodiesOfEverySize) {
    ChannelPair pair;
    std::vector<ByteArray> sent;
    for (size_t size : {size_t(0), size_t(1), size_t(1015), size_t(1016), size_t(20000), size_t(1 << 20)}) {
        PacketCollection message = Message("Body");
        message.AddByteArray("data", Body(size, static_cast<uint8_t>(size)));
        sent.push_back(message.ConvertForOutgoing());
        ASSERT_TRUE(pair.a.channel.SendBody(sent.back()).ok());
        ASSERT_TRUE(pair.b.channel.SendBody(ByteArray{}).ok());
    }
    ASSERT_TRUE(pair.RunUntil([&] { return pair.b.delivered.size() == sent.size() && pair.Idle(); }, 30));
    std::multiset<ByteArray> expected(sent.begin(), sent.end()), got(pair.b.delivered.begin(), pair.b.delivered.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(pair.a.delivered, std::vector<ByteArray>(sent.size()));  // the empty bodies
    EXPECT_TRUE(pair.a.errors.empty());
    EXPECT_TRUE(pair.b.errors.empty());
}

// Every body arrives exactly once through a link that loses, repeats and
// swaps datagrams, in both directions.
TEST(UdpGameChannel, EveryBodyIsDeliveredExactlyOnceThroughAFaultyLink) {
    struct Case {
        test::LinkFaults faults;
        uint32_t seed;
    } cases[] = {{{0.1, 0.1, 0.1}, 1}, {{0.3, 0.0, 0.0}, 2}, {{0.0, 0.5, 0.3}, 3}};
    for (const auto& c : cases) {
        ChannelPair pair(c.faults, c.seed);
        std::multiset<ByteArray> to_b, to_a;
        for (int i = 0; i < 12; ++i) {
            PacketCollection message = Message("Body");
            message.AddInt("n", i);
            message.AddByteArray("data", Body(static_cast<size_t>(i) * 900, static_cast<uint8_t>(i)));
            ByteArray bytes = message.ConvertForOutgoing();
            (i % 3 ? to_b : to_a).insert(bytes);
            ASSERT_TRUE((i % 3 ? pair.a : pair.b).channel.SendBody(bytes).ok());
        }
        ASSERT_TRUE(pair.RunUntil([&] { return pair.b.delivered.size() >= to_b.size() && pair.a.delivered.size() >= to_a.size(); }, 60))
            << c.seed;
        pair.RunUntil([] { return false; }, 5);  // late copies must not deliver again
        EXPECT_EQ(std::multiset<ByteArray>(pair.b.delivered.begin(), pair.b.delivered.end()), to_b) << c.seed;
        EXPECT_EQ(std::multiset<ByteArray>(pair.a.delivered.begin(), pair.a.delivered.end()), to_a) << c.seed;
        EXPECT_GT(pair.relay->dropped + pair.relay->forwarded, 0);
    }
}

// Ordered bodies arrive in the order they were sent through a link that loses,
// repeats and swaps datagrams, small ones behind large ones too; unordered
// bodies and heartbeats go beside them and are not held back.
TEST(UdpGameChannel, OrderedBodiesArriveInTheOrderSent) {
    struct Case {
        test::LinkFaults faults;
        uint32_t seed;
    } cases[] = {{{0.0, 0.0, 0.0}, 4}, {{0.2, 0.1, 0.3}, 5}, {{0.0, 0.3, 0.5}, 6}};
    for (const auto& c : cases) {
        ChannelPair pair(c.faults, c.seed);
        std::vector<ByteArray> ordered;
        for (int i = 0; i < 8; ++i) {
            PacketCollection message = Message("Body");
            message.AddInt("n", i);
            // Large, small, large...: without the order the small ones overtake.
            message.AddByteArray("data", Body(i % 2 ? 10 : 40000, static_cast<uint8_t>(i)));
            ordered.push_back(message.ConvertForOutgoing());
            ASSERT_TRUE(pair.a.channel.SendBody(ordered.back(), UdpDelivery::ordered).ok());
        }
        const ByteArray loose = Message("Loose").ConvertForOutgoing();
        ASSERT_TRUE(pair.a.channel.SendBody(loose).ok());
        // Half the peer's room in reception is for ordered messages in flight.
        EXPECT_EQ(pair.a.channel.ordered_in_flight(), UdpGameChannel::max_ordered_in_flight);
        EXPECT_EQ(pair.a.channel.ordered_waiting(), ordered.size() - UdpGameChannel::max_ordered_in_flight);
        // The unordered body does not wait for the ordered ones.
        ASSERT_TRUE(pair.RunUntil([&] { return !pair.b.delivered.empty(); }, 10)) << c.seed;
        EXPECT_EQ(pair.b.delivered.front(), loose) << c.seed;
        size_t most_in_reception = 0;
        ASSERT_TRUE(pair.RunUntil([&] {
            most_in_reception = std::max(most_in_reception, pair.b.channel.currently_receiving().size());
            return pair.b.delivered.size() == ordered.size() + 1 && pair.Idle();
        }, 60)) << c.seed;
        EXPECT_EQ(std::vector<ByteArray>(pair.b.delivered.begin() + 1, pair.b.delivered.end()), ordered) << c.seed;
        EXPECT_EQ(pair.a.channel.ordered_in_flight() + pair.a.channel.ordered_waiting(), 0u);
        // Several travelled together, and none was refused for want of room.
        EXPECT_GT(most_in_reception, 1u) << c.seed;
        EXPECT_LE(most_in_reception, UdpGameChannel::max_ordered_in_flight) << c.seed;
        EXPECT_TRUE(pair.b.errors.empty()) << c.seed;
    }
}

// Each step of the order arrives after the whole step before it, through a
// link that loses, repeats and swaps datagrams; on a clean link a small
// message overtakes the large one sent before it in its step.
TEST(UdpGameChannel, StepsOfTheOrderArriveOneAfterAnother) {
    struct Case {
        test::LinkFaults faults;
        uint32_t seed;
    } cases[] = {{{0.0, 0.0, 0.0}, 8}, {{0.2, 0.1, 0.3}, 9}, {{0.0, 0.3, 0.5}, 10}};
    // The body sizes of each step.
    const std::vector<std::vector<size_t>> steps = {{10}, {40000, 10, 20000}, {10}, {30000, 10}};
    for (const auto& c : cases) {
        ChannelPair pair(c.faults, c.seed);
        std::map<ByteArray, size_t> step_of;
        for (size_t step = 0; step < steps.size(); ++step) {
            for (size_t i = 0; i < steps[step].size(); ++i) {
                PacketCollection message = Message("Body");
                message.AddInt("step", static_cast<int32_t>(step));
                message.AddByteArray("data", Body(steps[step][i], static_cast<uint8_t>(i)));
                const ByteArray bytes = message.ConvertForOutgoing();
                step_of[bytes] = step;
                const UdpDelivery delivery = i == 0 ? UdpDelivery::ordered : UdpDelivery::ordered_with_previous;
                ASSERT_TRUE(pair.a.channel.SendBody(bytes, delivery).ok());
            }
        }
        ASSERT_TRUE(pair.RunUntil([&] { return pair.b.delivered.size() >= step_of.size() && pair.Idle(); }, 60))
            << c.seed;
        pair.RunUntil([] { return false; }, 5);  // late copies must not deliver again
        ASSERT_EQ(pair.b.delivered.size(), step_of.size()) << c.seed;
        std::vector<size_t> arrived;
        for (const ByteArray& body : pair.b.delivered) arrived.push_back(step_of.at(body));
        EXPECT_TRUE(std::is_sorted(arrived.begin(), arrived.end())) << c.seed;
        EXPECT_EQ(std::set<ByteArray>(pair.b.delivered.begin(), pair.b.delivered.end()).size(), step_of.size());
        if (c.faults.drop == 0 && c.faults.duplicate == 0) {
            PacketCollection second;
            ASSERT_TRUE(second.ConstructFromIncoming(pair.b.delivered[1]).ok());
            EXPECT_EQ(second.GetByteArray("data").size(), 10u);
        }
    }
}

// Bodies of three chunks sent to a scripted peer, each known on the wire by
// its first payload byte: which chunks went out, and acks by body and chunk.
struct ChunkWatch {
    void Send(uint8_t body, UdpDelivery delivery) {
        ASSERT_TRUE(script.device.channel.SendBody(Body(2500, body), delivery).ok());
    }
    // The body and chunk of every datagram sent in the next frames.
    std::set<std::pair<int, int>> Run(int frames) {
        std::vector<UdpChunkHeader> headers;
        for (const ByteArray& datagram : script.DrainAfterFrames(frames)) {
            auto header = UdpChunkHeader::Read(datagram);
            if (header->chunk_index == 0) body_of[header->message_id] = datagram[UdpChunkHeader::size];
            headers.push_back(*header);
        }
        std::set<std::pair<int, int>> sent;
        for (const UdpChunkHeader& header : headers) sent.insert({body_of.at(header.message_id), header.chunk_index});
        return sent;
    }
    void Ack(int body, std::initializer_list<int> chunks) {
        for (const auto& [id, of] : body_of) {
            for (int chunk : chunks) {
                if (of == body) script.Send(Datagram(UdpDatagramKind::ack, id, static_cast<uint16_t>(chunk), 3));
            }
        }
    }

    ScriptedPeer script;
    std::map<int32_t, int> body_of;
};

using Chunks = std::set<std::pair<int, int>>;

// Every chunk of the later ordered messages travels at once but their last,
// which leaves only once every ordered message before it is wholly acknowledged.
TEST(UdpGameChannel, OrderedMessagesTravelTogetherAndHoldBackTheirLastChunk) {
    ChunkWatch watch;
    watch.script.device.join_succeeded = false;
    for (uint8_t body : {1, 2, 3}) watch.Send(body, UdpDelivery::ordered);
    EXPECT_EQ(watch.Run(4), (Chunks{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}));
    // All but the first's last chunk acknowledged: nothing more is released.
    watch.Ack(1, {0, 1});
    watch.Ack(2, {0, 1});
    watch.Ack(3, {0, 1});
    Chunks sent = watch.Run(6);
    EXPECT_FALSE(sent.contains({2, 2}) || sent.contains({3, 2}));
    watch.Ack(1, {2});
    sent = watch.Run(3);
    EXPECT_TRUE(sent.contains({2, 2}));
    EXPECT_FALSE(sent.contains({3, 2}));
    watch.Ack(2, {2});
    EXPECT_TRUE(watch.Run(3).contains({3, 2}));
    watch.Ack(3, {2});
    watch.script.StepFrame();
    EXPECT_TRUE(watch.script.device.channel.currently_sending().empty());
    EXPECT_EQ(watch.script.device.channel.ordered_in_flight(), 0u);
}

// A message ordered with the previous one travels as one step with it: both
// wait for the step before, not for each other, and the next step waits for both.
TEST(UdpGameChannel, MessagesOrderedWithThePreviousOneMakeOneStep) {
    ChunkWatch watch;
    watch.script.device.join_succeeded = false;
    watch.Send(1, UdpDelivery::ordered);
    watch.Send(2, UdpDelivery::ordered);
    watch.Send(3, UdpDelivery::ordered_with_previous);
    watch.Send(4, UdpDelivery::ordered);
    EXPECT_EQ(watch.Run(4), (Chunks{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}}));
    watch.Ack(1, {0, 1, 2});
    for (int body : {2, 3, 4}) watch.Ack(body, {0, 1});
    EXPECT_EQ(watch.Run(3), (Chunks{{2, 2}, {3, 2}}));
    watch.Ack(3, {2});
    EXPECT_FALSE(watch.Run(3).contains({4, 2}));
    watch.Ack(2, {2});
    EXPECT_TRUE(watch.Run(3).contains({4, 2}));
    watch.Ack(4, {2});
    watch.script.StepFrame();
    EXPECT_TRUE(watch.script.device.channel.currently_sending().empty());
    // With nothing ordered before it, the first of a step goes whole at once.
    watch.Send(5, UdpDelivery::ordered_with_previous);
    EXPECT_TRUE(watch.Run(3).contains({5, 2}));
}

TEST(UdpGameChannel, EndingTheChannelDropsTheOrderedQueue) {
    ChannelPair pair;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pair.a.channel.SendData(Message("Body", 5000), UdpDelivery::ordered).ok());
    pair.a.channel.EndAllRoutines();
    EXPECT_EQ(pair.a.channel.ordered_waiting(), 0u);
    auto& socket_b = static_cast<engine::UdpSocket&>(*pair.b.socket);
    pair.a.channel.StartSendReceiveGameData(*pair.a.socket, socket_b.LocalEndpoint());
    // A new ordered body after the restart goes at once, not behind the dropped ones.
    ASSERT_TRUE(pair.a.channel.SendData(Message("After"), UdpDelivery::ordered).ok());
    ASSERT_TRUE(pair.RunUntil([&] { return pair.b.delivered.size() == 1; }, 5));
    EXPECT_EQ(pair.b.delivered.front(), Message("After").ConvertForOutgoing());
}

// Refuses every other send for want of buffer space, as a full socket does.
class FullBufferSocket : public engine::DatagramSocket {
public:
    explicit FullBufferSocket(std::unique_ptr<engine::DatagramSocket> real) : real_(std::move(real)) {}
    bool IsOpen() const override { return real_->IsOpen(); }
    engine::UdpSendResult SendTo(std::span<const uint8_t> datagram, const engine::Ipv4Endpoint& to) override {
        if (++sends_ % 2 == 0) return {engine::UdpSendOutcome::buffer_full, "no buffer space"};
        return real_->SendTo(datagram, to);
    }
    engine::Result<std::optional<engine::ReceivedDatagram>> Receive() override { return real_->Receive(); }
    engine::Status SetReceiveBufferSize(int bytes) override { return real_->SetReceiveBufferSize(bytes); }
    engine::Status SetSendBufferSize(int bytes) override { return real_->SetSendBufferSize(bytes); }

private:
    std::unique_ptr<engine::DatagramSocket> real_;
    int sends_ = 0;
};

TEST(UdpGameChannel, ASendRefusedForBufferSpaceIsKeptAndSentLater) {
    SimulatedClock clock;
    ChannelDevice a(clock, 1), b(clock, 2);
    auto a_endpoint = static_cast<engine::UdpSocket&>(*a.socket).LocalEndpoint();
    auto b_endpoint = static_cast<engine::UdpSocket&>(*b.socket).LocalEndpoint();
    a.socket = std::make_unique<FullBufferSocket>(std::move(a.socket));
    a.channel.StartSendReceiveGameData(*a.socket, b_endpoint);
    b.channel.StartSendReceiveGameData(*b.socket, a_endpoint);
    ByteArray body = Message("Body", 50000).ConvertForOutgoing();
    ASSERT_TRUE(a.channel.SendBody(body).ok());
    for (int frame = 0; frame < 60 * 3 && b.delivered.empty(); ++frame) {
        clock.now_ms += 1000.0 / 60.0;
        a.Step();
        b.Step();
    }
    ASSERT_EQ(b.delivered.size(), 1u);
    EXPECT_EQ(b.delivered[0], body);
    EXPECT_TRUE(a.errors.empty());
}

TEST(UdpGameChannel, AFailedDeliveryIsReportedHereAndNotRepeated) {
    ChannelPair pair(test::LinkFaults{0, 0.5, 0});  // copies of many chunks arrive
    pair.a.join_succeeded = false;                     // no heartbeats for the failing handler
    int handled = 0;
    pair.b.on_body = [&](std::span<const uint8_t>) -> engine::Status {
        ++handled;
        if (handled == 1) return engine::Error{"screen rejected it"};
        throw std::runtime_error("screen threw");
    };
    ASSERT_TRUE(pair.a.channel.SendData(Message("First", 3000)).ok());
    ASSERT_TRUE(pair.a.channel.SendData(Message("Second")).ok());
    pair.RunUntil([] { return false; }, 3);
    EXPECT_EQ(handled, 2);
    ASSERT_EQ(pair.b.errors.size(), 2u);
    EXPECT_NE(pair.b.errors[0].find("screen rejected it"), std::string::npos);
    EXPECT_NE(pair.b.errors[1].find("screen threw"), std::string::npos);
    EXPECT_TRUE(pair.a.channel.currently_sending().empty());  // both were acknowledged
}

TEST(UdpGameChannel, APeerSendingOnlyWhatCannotBeHandledCostsALineASecond) {
    ScriptedPeer script;
    script.device.join_succeeded = false;
    script.device.on_body = [](std::span<const uint8_t>) -> engine::Status { return engine::Error{"no such body"}; };
    const ByteArray body = Message("Ping").ConvertForOutgoing();
    // An undecodable datagram or a message the screen refuses, every frame for 2.5 s.
    constexpr int frames = 150;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame % 2 == 0) script.Send({1, 2, 3, 4, 5});
        else script.Send(Datagram(UdpDatagramKind::data, 100 + frame, 0, 1, body));
        script.StepFrame();
    }
    for (int frame = 0; frame < 90; ++frame) script.StepFrame();
    const std::vector<std::string>& errors = script.device.errors;
    // The first at once, then a summary for each of the three seconds.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("shorter than its 9-byte header"), std::string::npos) << errors[0];
    EXPECT_NE(errors[3].find("no such body"), std::string::npos) << errors[3];
    size_t counted = 0;
    for (size_t i = 1; i < errors.size(); ++i) {
        ASSERT_TRUE(errors[i].starts_with("could not handle ")) << errors[i];
        EXPECT_NE(errors[i].find(" datagrams from the peer in the last second (last: "), std::string::npos) << errors[i];
        counted += std::stoul(errors[i].substr(17));
    }
    EXPECT_EQ(counted + 1, static_cast<size_t>(frames));
}

// A message's last chunk is acknowledged before its handler runs, so that a
// slow handler does not hold up the peer's next step of the order.
TEST(UdpGameChannel, TheLastChunkIsAcknowledgedBeforeTheHandlerRuns) {
    ScriptedPeer script;
    script.device.join_succeeded = false;
    std::vector<ByteArray> on_the_wire;
    script.device.on_body = [&](std::span<const uint8_t>) {
        on_the_wire = script.Drain();
        return engine::Status();
    };
    const ByteArray body = Message("Body").ConvertForOutgoing();
    script.Send(Datagram(UdpDatagramKind::data, 1, 0, 2, body));
    script.Send(Datagram(UdpDatagramKind::data, 1, 1, 2));
    script.StepFrame();
    const ByteArray last_ack = Datagram(UdpDatagramKind::ack, 1, 1, 2);
    EXPECT_EQ(std::count(on_the_wire.begin(), on_the_wire.end(), last_ack), UdpGameChannel::acks_per_chunk);
}

TEST(UdpGameChannel, EndingTheChannelInsideADeliveryStopsThePassSafely) {
    ScriptedPeer script;
    script.device.on_body = [&](std::span<const uint8_t>) {
        // As "Leave" does: end the channel, then close and forget the socket.
        script.device.channel.EndAllRoutines();
        script.device.socket.reset();
        return engine::Status();
    };
    ByteArray leave = Message("Leave").ConvertForOutgoing();
    script.Send(Datagram(UdpDatagramKind::data, 1, 0, 2, leave));
    script.Send(Datagram(UdpDatagramKind::data, 1, 1, 2));
    script.Send(Datagram(UdpDatagramKind::data, 2, 0, 1, leave));
    script.StepFrame();
    EXPECT_FALSE(script.device.channel.running());
    EXPECT_TRUE(script.device.channel.currently_receiving().empty());
    EXPECT_TRUE(script.device.channel.recently_executed_messages().empty());
    script.StepFrame();  // an idle channel touches no socket
    EXPECT_TRUE(script.device.errors.empty());
}

TEST(UdpGameChannel, ABodyTooLargeForTheHeaderIsRefused) {
    EXPECT_EQ(UdpMessageSend::ChunkCount(0), 1);
    EXPECT_EQ(UdpMessageSend::ChunkCount(65535 * 1015), 65535);
    EXPECT_FALSE(UdpMessageSend::ChunkCount(65535 * 1015 + 1));
    SimulatedClock clock;
    ChannelDevice device(clock, 1);
    engine::Status refused = device.channel.SendBody(ByteArray(65535 * 1015 + 1));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("too large"), std::string::npos);
    EXPECT_TRUE(device.channel.currently_sending().empty());
}

// A hostile or broken peer, datagram by datagram. Each flood is refused or
// forgotten within the channel's caps, with one log line per frame's pass, and
// the memory the device takes stays a small multiple of the largest real body.
TEST(UdpGameChannel, AFloodingPeerIsHeldToTheReceptionCaps) {
    using Channel = UdpGameChannel;
    struct Case {
        const char* name;
        int datagrams;
        std::function<ByteArray(int)> make;
        const char* logged;  // nullptr: nothing refused
        size_t most_in_reception;
        size_t most_remembered;
        int bodies;  // delivered to the lobby
    };
    const ByteArray full(max_chunk_payload, 0x5A);
    const Case cases[] = {
        {"datagrams over the wire maximum", 200,
         [&](int i) { return Datagram(UdpDatagramKind::data, i, 0, 2, ByteArray(2000, 1)); },
         "bytes, over the 1024 of the wire format", 0, 0, 0},
        {"a flood of first chunks that never finish", 3000,
         [&](int i) { return Datagram(UdpDatagramKind::data, i, 0, 2, full); }, "messages already in reception",
         Channel::max_messages_in_reception, 0, 0},
        {"one message claiming every chunk the header allows", 1,
         [&](int) { return Datagram(UdpDatagramKind::data, 7, 0, UINT16_MAX, full); }, "claims 65535 chunks", 0, 0, 0},
        {"one message as large as allowed", Channel::max_message_chunks,
         [&](int i) { return Datagram(UdpDatagramKind::data, 9, uint16_t(i), Channel::max_message_chunks, full); },
         nullptr, 1, 1, 1},
        {"more one-chunk messages than are remembered", 6000,
         [&](int i) { return Datagram(UdpDatagramKind::data, i, 0, 1); }, nullptr, 0,
         Channel::max_remembered_messages, 6000},
    };
    for (const Case& c : cases) {
        ScriptedPeer scripted;
        int bodies = 0;
        scripted.device.on_body = [&](std::span<const uint8_t>) {
            ++bodies;
            return engine::Status{};
        };
        size_t most_in_reception = 0, most_bytes = 0;
        const auto growth = testing::PeakMemoryGrowth([&] {
            // A few dozen a frame, so the socket's buffer never drops any.
            for (int sent = 0; sent < c.datagrams;) {
                for (int n = 0; n < 40 && sent < c.datagrams; ++n) scripted.Send(c.make(sent++));
                scripted.StepFrame();
                (void)scripted.Drain();
                most_in_reception = std::max(most_in_reception, scripted.device.channel.currently_receiving().size());
                most_bytes = std::max(most_bytes, scripted.device.channel.bytes_in_reception());
            }
        });
        const UdpGameChannel& channel = scripted.device.channel;
        EXPECT_EQ(bodies, c.bodies) << c.name;
        EXPECT_LE(most_in_reception, c.most_in_reception) << c.name;
        EXPECT_LE(most_bytes, Channel::max_bytes_in_reception) << c.name;
        EXPECT_LE(channel.recently_executed_messages().size(), c.most_remembered) << c.name;
        const auto& errors = scripted.device.errors;
        if (c.logged) {
            ASSERT_FALSE(errors.empty()) << c.name;
            EXPECT_NE(errors.front().find(c.logged), std::string::npos) << c.name << ": " << errors.front();
            // One line per pass, never one per datagram.
            EXPECT_LT(errors.size(), size_t(c.datagrams / 20 + 2)) << c.name;
        } else {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front();
        }
        // The largest real body is held a few times over while it is put
        // together and handed on (its chunks, the joined body, and under the
        // sanitizer the quarantine of freed datagrams); a flood adds nothing.
        if (growth) {
            EXPECT_LT(*growth, 16 * Channel::max_message_body) << c.name;
        }
    }
}

}  // namespace
}  // namespace zorbel
