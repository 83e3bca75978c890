// The whole trade between two games on simulated time, through a relay that
// loses datagrams both ways: from the second YES to the commit, and to the
// success popup, of the slower device, with every message of the trade on the
// wire as the game sends it (the acceptance, the three slots, their
// acknowledgements and "TransferComplete", each way, and the heartbeats beside
// them). Each device offers one or three creatures with a video of about
// 200 kB, the size of a saved one. The ratio counters compare the creatures'
// bytes each way over those times with the pump's ceiling of 4 datagrams of
// 1015 payload bytes, 50 times a second; wall time only says how long the
// simulation took.
#include "tests/two_devices/TradeDevices.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

using zorbel::testing::TradeDevice;
using zorbel::testing::TradeDevices;

constexpr double ceiling_bytes_per_second = 4.0 * 1015 * 50;
constexpr size_t video_payload = 200000;
constexpr double frame_seconds = 1.0 / 60;

// Saves `count` creatures on the device and offers them; their bytes.
size_t SaveAndOffer(TradeDevice& device, const std::string& prefix, int count, int salt) {
    return device.Do([&] {
        size_t bytes = 0;
        for (int i = 0; i < count; ++i) {
            const auto creature = zorbel::testing::MakeTradeCreature(prefix + std::to_string(i), salt + i, "", video_payload);
            bytes += creature.picture.size() + creature.video.size();
            zorbel::testing::TapAddRemove(zorbel::testing::SaveTradeCreature(creature));
        }
        return bytes;
    });
}

// Whether the device's log has shown its commit since this was made.
class CommitWatch {
public:
    explicit CommitWatch(TradeDevice& device) : log_(device.world().log()) {
        id_ = log_.AddListener([this](engine::LogLevel, const std::string& line) {
            if (line.starts_with("Trade: committed")) committed_ = true;
        });
    }
    ~CommitWatch() { log_.RemoveListener(id_); }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;
    bool committed() const { return committed_; }

private:
    engine::EngineLog& log_;
    engine::EngineLog::ListenerId id_ = 0;
    std::atomic<bool> committed_{false};
};

bool Succeeded() {
    const zorbel::TradeControl& trade = *zorbel::TradeControl::Instance;
    return trade.committed_round == trade.round;
}

void WholeTrade(benchmark::State& state) {
    const int per_side = static_cast<int>(state.range(0));
    const double loss = static_cast<double>(state.range(1)) / 100.0;
    double commit_seconds = 0, success_seconds = 0;
    size_t each_way = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        TradeDevices devices;
        std::optional<zorbel::test::LinkFaults> faults;
        if (loss > 0) faults = zorbel::test::LinkFaults{loss, 0, 0};
        devices.Connect(faults, seed++);
        each_way = SaveAndOffer(devices.host, "Host", per_side, 0);
        SaveAndOffer(devices.joiner, "Joiner", per_side, 10);
        if (!devices.StepUntil([&] { return zorbel::TradeControl::Instance->NumOtherShowing() == per_side; }, 20)) {
            state.SkipWithError("the offers did not arrive");
        }
        for (TradeDevice* device : {&devices.host, &devices.joiner}) {
            device->Do([] { zorbel::TradeControl::Instance->PressFinalizeOffer(); });
        }
        if (!devices.StepUntil([] { return zorbel::TradeControl::Instance->in_confirmation_screen; }, 20)) {
            state.SkipWithError("no confirmation");
        }
        devices.host.Do([] { zorbel::TradeControl::Instance->PressYesOnConfirmationWindow(); });
        devices.StepSeconds(1);
        // The second YES: the clock starts.
        devices.joiner.Do([] { zorbel::TradeControl::Instance->PressYesOnConfirmationWindow(); });
        const CommitWatch host_commit(devices.host), joiner_commit(devices.joiner);
        int frames = 0, commit_frames = 0;
        while (!(devices.host.Do(Succeeded) && devices.joiner.Do(Succeeded)) && frames < 120 * 60) {
            devices.Step();
            ++frames;
            if (!commit_frames && host_commit.committed() && joiner_commit.committed()) commit_frames = frames;
        }
        if (frames == 120 * 60) state.SkipWithError("the trade did not end");
        commit_seconds += commit_frames * frame_seconds;
        success_seconds += frames * frame_seconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    const auto ratio = [&](double seconds) {
        return static_cast<double>(each_way) * iterations / seconds / ceiling_bytes_per_second;
    };
    state.counters["bytes_each_way"] = static_cast<double>(each_way);
    state.counters["commit_s"] = commit_seconds / iterations;
    state.counters["commit_ratio"] = ratio(commit_seconds);
    state.counters["success_s"] = success_seconds / iterations;
    state.counters["success_ratio"] = ratio(success_seconds);
}

// One for one and three for three, clean and with 20 % of the datagrams lost
// each way. Goals: a commit ratio of at least 0.9 clean and 0.5 at 20 % loss.
BENCHMARK(WholeTrade)
    ->ArgNames({"creatures", "loss_percent"})
    ->Args({1, 0})
    ->Args({1, 20})
    ->Args({3, 0})
    ->Args({3, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
