// What hostile outside inputs cost, against what a valid input of the same
// kind costs: the peak growth of resident memory (counter peak_MiB, from the
// kernel's high-water mark) of each case, and the time of the texts and the
// pick grid's order that used to be quadratic, over sizes (read the
// complexity line: N or N log N, not N^2).
#include "app/zorbel-tool/StatsJson.h"
#include "content/ContentControl.h"
#include "content/StatsText.h"
#include "content/WebPTextureLoader.h"
#include "core/AnimalGridOrder.h"
#include "core/AnimalImageStatsPair.h"
#include "core/CreatureRecord.h"
#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "multiplayer/UdpGameChannel.h"
#include "tests/content/PictureFixtures.h"
#include "tests/multiplayer/ChannelHarness.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zorbel::testing::kMiB;

void ReportPeak(benchmark::State& state, const std::function<void()>& work) {
    const auto growth = zorbel::testing::PeakMemoryGrowth(work);
    state.counters["peak_MiB"] = growth ? static_cast<double>(*growth) / kMiB : -1;
}

// ---- Pictures in a creature record (saved files, the arena's cache, peers).

void Picture(benchmark::State& state, const std::vector<uint8_t>& picture) {
    zorbel::CreatureStats stats;
    stats.Set("Name", "A");
    const auto record = zorbel::CreatureToBytes(picture, stats).value();
    for (auto _ : state) {
        ReportPeak(state, [&] { benchmark::DoNotOptimize(zorbel::BytesToCreatureSynchronous(record, -1)); });
    }
}

constexpr int kSide = zorbel::WebPTextureLoader::kMaxCreaturePictureSide;
BENCHMARK_CAPTURE(Picture, valid_lossless_webp_at_the_limit, zorbel::fixtures::StripedWebP(kSide, kSide))
    ->Iterations(1);
BENCHMARK_CAPTURE(Picture, webp_claiming_8192_square, zorbel::fixtures::LosslessWebPClaiming(8192, 8192))
    ->Iterations(1);
BENCHMARK_CAPTURE(Picture, png_claiming_8192_square, zorbel::fixtures::PngClaiming(8192, 8192))->Iterations(1);
BENCHMARK_CAPTURE(Picture, png_at_the_limit_cut_short, zorbel::fixtures::PngClaiming(kSide, kSide))->Iterations(1);

// ---- Datagrams from the peer.

class QuietListener : public zorbel::UdpChannelListener {
public:
    engine::Status ProcessReceiveData(std::span<const uint8_t>) override { return {}; }
    bool JoinSucceeded() const override { return true; }
    void SendHeartbeat() override {}
    void HeartbeatTimeout() override {}
    void LogError(const std::string&) override {}
    void LogEngine(const std::string&) override {}
};

// A million datagrams of 1 KB from the peer, 200 a frame, each the first chunk
// of a message that never finishes (kind 1), or 20000 datagrams of 60 KB
// (kind 2).
void DatagramFlood(benchmark::State& state) {
    const bool oversized = state.range(0) == 2;
    const int32_t count = oversized ? 20000 : 1000000;
    for (auto _ : state) {
        ReportPeak(state, [&] {
            zorbel::test::QueueSocket socket;
            QuietListener listener;
            double now_ms = 0;
            zorbel::UdpGameChannel channel(listener, [&] { return now_ms; }, 1);
            channel.StartSendReceiveGameData(socket, socket.peer);
            const zorbel::ByteArray payload(oversized ? 60000 : zorbel::max_chunk_payload, 0x5A);
            for (int32_t id = 0; id < count; ++id) {
                zorbel::ByteArray datagram;
                zorbel::UdpChunkHeader{zorbel::UdpDatagramKind::data, id, 0, 2}.AppendTo(datagram);
                datagram.insert(datagram.end(), payload.begin(), payload.end());
                socket.waiting.push_back(std::move(datagram));
                if (socket.waiting.size() == 200) {
                    now_ms += 1000.0 / 60.0;
                    channel.ListenForGameMoves();
                    channel.MaintenenceLoop();
                }
            }
        });
    }
}
BENCHMARK(DatagramFlood)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- A body without end from the content host, at the version file's cap.

void EndlessDownload(benchmark::State& state) {
    const std::string path = "/_LISTS/version_zorbel.txt";
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent(), {"--endless", path});
    if (!host.running()) return state.SkipWithError("no content host");
    const size_t cap = zorbel::ContentControl::MaxBodyBytes(zorbel::ContentControl::DownloadCategory::Text);
    for (auto _ : state) {
        ReportPeak(state, [&] {
            engine::HttpClient client;
            client.set_poll_wait(std::chrono::milliseconds(10));
            auto request = client.Get(host.base_url() + path, cap);
            for (int i = 0; i < 2000 && request->body_state() == engine::HttpTaskState::running; ++i) client.Poll();
            if (request->body_state() != engine::HttpTaskState::faulted) state.SkipWithError("not aborted");
        });
    }
}
BENCHMARK(EndlessDownload)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Texts that used to take quadratic time.

void RepeatedHeaders(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "[Facts]\nline\n";
    for (auto _ : state) {
        zorbel::CreatureStats stats;
        zorbel::ParseAndInjectStatsString(stats, text);
        benchmark::DoNotOptimize(stats);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(RepeatedHeaders)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);

void ToolJsonOfManyKeys(benchmark::State& state) {
    zorbel::CreatureStats stats;
    for (int64_t i = 0; i < state.range(0); ++i) stats.Set("key " + std::to_string(i), "value");
    for (auto _ : state) benchmark::DoNotOptimize(zorbel::tool::ToText(zorbel::tool::StatsToJson(stats)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ToolJsonOfManyKeys)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity()->Unit(benchmark::kMillisecond);

// A downloaded catalogue of N lines and a roster of 3N names (some of them
// not in the catalogue), ordered for the dad pick.
void PickGridOrder(benchmark::State& state) {
    const int64_t n = state.range(0);
    std::vector<zorbel::LiveAnimal> catalogue;
    for (int64_t i = 0; i < n; ++i) catalogue.emplace_back("animal " + std::to_string(i), 1);
    std::vector<std::string> roster;
    for (int64_t i = 0; i < 3 * n; ++i) roster.push_back("animal " + std::to_string(i * 7 % (n + n / 8)));
    engine::RandomGenerator random(3);
    zorbel::GridOrderInput input;
    input.catalogue = &catalogue;
    input.roster_animals = &roster;
    input.is_unlocked = [](std::string_view) { return false; };
    input.random_below = [&random](int below) { return random.Range(0, below); };
    for (auto _ : state) benchmark::DoNotOptimize(zorbel::OrderAnimalsForPick(input));
    state.SetComplexityN(n);
}
BENCHMARK(PickGridOrder)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);

}  // namespace
