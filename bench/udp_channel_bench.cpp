// A 1 MB body from one device to the other over loopback, on simulated time:
// the achieved rate against the pump's ceiling of 4 datagrams of 1015 payload
// bytes, 50 times a second. The ratio counter is what to read; wall time only
// says how long the simulation took.
#include "tests/multiplayer/ChannelHarness.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double ceiling_bytes_per_second = 4.0 * 1015 * 50;

void TransferOneMegabyte(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    double simulated_seconds = 0;
    size_t body_size = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        std::optional<zorbel::test::LinkFaults> faults;
        if (loss > 0) faults = zorbel::test::LinkFaults{loss, 0, 0};
        zorbel::test::ChannelPair pair(faults, seed++);
        zorbel::PacketCollection body;
        body.AddString("type", "TransferCreature");
        body.AddByteArray("video", zorbel::ByteArray(1 << 20, 0x5A));
        zorbel::ByteArray bytes = body.ConvertForOutgoing();
        body_size = bytes.size();
        if (!pair.a.channel.SendBody(bytes).ok()) state.SkipWithError("body refused");
        double started = pair.clock.now_ms;
        if (!pair.RunUntil([&] { return !pair.b.delivered.empty(); }, 60)) state.SkipWithError("not delivered");
        simulated_seconds += (pair.clock.now_ms - started) / 1000.0;
    }
    double rate = static_cast<double>(body_size) * static_cast<double>(state.iterations()) / simulated_seconds;
    state.counters["bytes_per_simulated_s"] = rate;
    state.counters["ratio_to_ceiling"] = rate / ceiling_bytes_per_second;
}

// Goals: a ratio of at least 0.95 on a clean link, 0.8 with 2 % of datagrams lost.
BENCHMARK(TransferOneMegabyte)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
