// A full trade of three creatures for three over loopback on simulated time:
// each device sends its three slots (picture, stats and video, about 1.1 MB
// in all) on the channel's ordered lane while the friend's three come the
// other way, with heartbeats beside them. The ratio counter compares the
// achieved rate each way with the pump's ceiling of 4 datagrams of 1015
// payload bytes, 50 times a second; wall time only says how long the
// simulation took.
#include "tests/multiplayer/ChannelHarness.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double ceiling_bytes_per_second = 4.0 * 1015 * 50;

// One slot as the trade sends it: the largest picture and video a saved
// creature has (1 MiB would be the picture's download cap; a small picture is
// a few tens of kilobytes), with its stats.
zorbel::ByteArray TransferCreature(int32_t index) {
    zorbel::PacketCollection body;
    body.AddString("type", "TransferCreature");
    body.AddInt("index", index);
    body.AddInt("exists", 1);
    body.AddByteArray("img_bytes", zorbel::ByteArray(30000, 0x11));
    zorbel::StringDict stats;
    for (int i = 0; i < 60; ++i) stats.Set("key" + std::to_string(i), std::string(40, 'v'));
    body.AddStringDict("stats", stats);
    body.AddByteArray("vid_bytes", zorbel::ByteArray(340000, 0x5A));
    body.AddInt("round", 1);
    return body.ConvertForOutgoing();
}

void TradeThreeForThree(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    double simulated_seconds = 0;
    size_t each_way = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        std::optional<zorbel::test::LinkFaults> faults;
        if (loss > 0) faults = zorbel::test::LinkFaults{loss, 0, 0};
        zorbel::test::ChannelPair pair(faults, seed++);
        each_way = 0;
        for (int32_t index = 0; index < 3; ++index) {
            const zorbel::ByteArray body = TransferCreature(index);
            each_way += body.size();
            for (auto* device : {&pair.a, &pair.b}) {
                if (!device->channel.SendBody(body, zorbel::UdpDelivery::ordered).ok()) state.SkipWithError("refused");
            }
        }
        const double started = pair.clock.now_ms;
        if (!pair.RunUntil([&] { return pair.a.delivered.size() == 3 && pair.b.delivered.size() == 3; }, 120)) {
            state.SkipWithError("not delivered");
        }
        if (pair.a.timeouts + pair.b.timeouts > 0) state.SkipWithError("a heartbeat timed out");
        simulated_seconds += (pair.clock.now_ms - started) / 1000.0;
    }
    const double rate = static_cast<double>(each_way) * static_cast<double>(state.iterations()) / simulated_seconds;
    state.counters["bytes_each_way"] = static_cast<double>(each_way);
    state.counters["simulated_s"] = simulated_seconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_ceiling"] = rate / ceiling_bytes_per_second;
}

// Clean, and with 20 % of the datagrams lost each way.
BENCHMARK(TradeThreeForThree)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
