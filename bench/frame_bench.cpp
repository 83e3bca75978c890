// What one frame costs the engine: a scene of N idle objects (the cost of an
// object that exists but does nothing), and the shipped combining screen on
// the dad pick, settled and while its grid jumps in, with and without the
// screen reading that the terminal front end does after every frame.
//
// Read the "frame" counter: seconds of CPU per frame.
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A component with no per-frame work, as most of a scene's components are.
class IdleMarker : public engine::Component {
    ENGINE_COMPONENT(IdleMarker, engine::Component)
public:
    int value = 0;
};

void CountFrames(benchmark::State& state, double frames_per_iteration) {
    state.counters["frame"] =
        benchmark::Counter(frames_per_iteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// N idle objects: half plain objects in groups of ten, half UI images and
// texts under a canvas; a quarter of each half inactive.
void BuildIdleScene(int count) {
    engine::GameObject& world_root = engine::GameObject::Create("Props");
    engine::GameObject& canvas_root = engine::GameObject::CreateUI("Canvas");
    canvas_root.AddComponent<engine::Canvas>();
    engine::GameObject* world_group = nullptr;
    engine::GameObject* ui_group = nullptr;
    for (int i = 0; i < count; ++i) {
        const bool ui = i % 2 == 1;
        const int n = i / 2;
        if (n % 10 == 0 && !ui) world_group = &engine::GameObject::Create("Group", &world_root);
        if (n % 10 == 0 && ui) ui_group = &engine::GameObject::CreateUI("Group", &canvas_root);
        if (ui) {
            engine::GameObject& object = engine::GameObject::CreateUI("Item", ui_group);
            if (n % 3 == 0) object.AddComponent<engine::Text>().SetText("idle");
            else object.AddComponent<engine::Image>();
            if (n % 4 == 3) object.SetActive(false);
        } else {
            engine::GameObject& object = engine::GameObject::Create("Prop", world_group);
            object.AddComponent<IdleMarker>();
            if (n % 4 == 3) object.SetActive(false);
        }
    }
}

void IdleObjects(benchmark::State& state) {
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::TestWorldOptions(folder.path(), "bench"));
    BuildIdleScene(static_cast<int>(state.range(0)));
    world.Step(3);  // everything started and laid out once
    for (auto _ : state) world.Step();
    CountFrames(state, 1);
}
BENCHMARK(IdleObjects)->Arg(0)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The shipped game on the dad pick, its pictures loaded from the content host.
struct DadPick {
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};
    std::unique_ptr<zorbel::testing::GameWorld> game;

    bool Enter() {
        if (!host.running()) return false;
        game = std::make_unique<zorbel::testing::GameWorld>();
        if (!game->StartUp()) return false;
        zorbel::ContentControl& content = *zorbel::ContentControl::Instance;
        content.frontdoor_prefix = host.base_url();
        content.client->set_poll_wait(std::chrono::milliseconds(10));
        zorbel::BreedControl& breed = *zorbel::BreedControl::Instance;
        breed.GoToDadScreen(1.1f);
        if (!game->StepUntil([&] { return breed.breeder_state == zorbel::breeder_state_t::pick_a_dad; })) return false;
        game->world().StepSeconds(3);  // the jump-in and the pictures are done
        content.client->set_poll_wait(std::chrono::milliseconds(0));
        return true;
    }
};

void SettledDadPick(benchmark::State& state, bool read_screen) {
    DadPick pick;
    if (!pick.Enter()) {
        state.SkipWithError("the dad pick was not reached");
        return;
    }
    engine::World& world = pick.game->world();
    for (auto _ : state) {
        world.Step();
        if (read_screen) benchmark::DoNotOptimize(engine::ScreenText::Format(engine::ScreenText::Read()));
    }
    CountFrames(state, 1);
}
BENCHMARK_CAPTURE(SettledDadPick, frame_only, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettledDadPick, with_screen_reading, true)->Unit(benchmark::kMicrosecond);

// The 0.75 s jump-in of every grid cell, from the grid's places.
void DadPickGridJumpIn(benchmark::State& state) {
    DadPick pick;
    if (!pick.Enter()) {
        state.SkipWithError("the dad pick was not reached");
        return;
    }
    engine::World& world = pick.game->world();
    zorbel::BreedControl& breed = *zorbel::BreedControl::Instance;
    constexpr int frames = 45;
    for (auto _ : state) {
        state.PauseTiming();
        breed.ResetBreedButtons();
        breed.BlobbleAllButtons();
        state.ResumeTiming();
        world.Step(frames);
    }
    CountFrames(state, frames);
}
BENCHMARK(DadPickGridJumpIn)->Unit(benchmark::kMillisecond);

}  // namespace
