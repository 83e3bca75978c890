// The crowd prototype's fixed step: every fighter's brain, its chunk
// registration, target searches and move playback, the focus point and the
// view pass, as the shipped game runs them. The launch is 7 against 7; the
// set-up then raises both teams to half the team size given, up to the spawn
// cap of 500 fighters.
//
// Read the "step" counter: seconds of CPU per fixed step (one frame of 0.02 s).
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "prototype/SimulatorControl.h"
#include "prototype/SimulatorLogic.h"
#include "tests/support/GameWorld.h"

#include <benchmark/benchmark.h>

namespace {

void CrowdFixedStep(benchmark::State& state) {
    const int32_t team_size = static_cast<int32_t>(state.range(0)) / 2;
    zorbel::testing::GameWorld game;
    if (!game.StartUp()) {
        state.SkipWithError("the game did not start");
        return;
    }
    engine::World& world = game.world();
    world.clock().SetFrameStep(0.02);
    engine::Random::InitState(11);
    zorbel::SimulatorControl::Instance->DelayedGoToSimulatorScreen(0);
    world.Step();
    zorbel::SimulatorLogic& crowd = *zorbel::SimulatorLogic::Instance;
    crowd.n_fighters_team_1 = crowd.n_fighters_team_2 = team_size;
    crowd.team_1_remains = crowd.team_2_remains = team_size;
    while (crowd.TrySpawn(1, false)) {}
    while (crowd.TrySpawn(2, false)) {}
    if (crowd.team_1_spawned + crowd.team_2_spawned != 2 * team_size) {
        state.SkipWithError("the teams did not all spawn");
        return;
    }
    // Past the first chunk checks, so that fighters have targets and moves play.
    world.Step(200);
    for (auto _ : state) world.Step();
    state.counters["step"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["fighters"] = static_cast<double>(crowd.team_1_spawned + crowd.team_2_spawned);
}
BENCHMARK(CrowdFixedStep)->Arg(14)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
