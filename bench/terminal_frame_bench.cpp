// What a settled frame costs the shipped terminal program: the World's step
// with the terminal session ticking at its end, as the zorbel program's loop
// runs them, on screens a player waits on. The session reaches each screen
// by the commands a person would type. Goal: at most 0.1 ms a frame on each.
//
// Read the "frame" counter: seconds of CPU per frame.
#include "app/zorbel/Session.h"
#include "battle/BattleController.h"
#include "content/ContentControl.h"
#include "core/CreatureRecord.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedCreatureStore.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaControl.h"
#include "tests/content/PictureFixtures.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/BattleFlow.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"

#include "engine/io/Files.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using zorbel::terminal::Session;

// The returning player of the end-to-end scripts, with `creatures` saved
// creatures in the data folder (records made as the record tool makes them,
// and their index).
void WriteDataFolder(const std::filesystem::path& data, int creatures) {
    (void)engine::CreateDirectories(data);
    (void)engine::WriteFileAtomic(data / "prefs.json", zorbel::testing::kReturningPlayerPrefs);
    if (creatures == 0) return;
    zorbel::SavedCreatureStore store(
        {.data_folder = data, .log = [](const std::string&) {}, .now = [] { return engine::DateTime(); }});
    (void)store.CreateFolders();
    const std::vector<uint8_t> picture = zorbel::fixtures::StripedWebP(256, 256);
    static const char* kAnimals[] = {"cat", "dog", "bobcat", "eagle", "whale", "bee", "owl", "snail"};
    for (int i = 0; i < creatures; ++i) {
        zorbel::CreatureStats stats;
        stats.Set("Name", "Creature " + std::to_string(i));
        stats.Set("Stars", std::to_string(3 + i % 10));
        stats.Set("Date Saved", "3/" + std::to_string(1 + i % 28) + "/2024 9:" + std::to_string(10 + i % 50) + ":00 AM");
        stats.Set("animal_a", kAnimals[i % 8]);
        stats.Set("animal_b", kAnimals[(i / 8) % 8]);
        stats.Set("level", std::to_string(1 + i % 7));
        const auto record = zorbel::CreatureToBytes(picture, stats).value();
        std::ofstream(store.RecordPath(i), std::ios::binary)
            .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        store.loaded_quick_facts_.Set(zorbel::QuickFactsFromStats(i, stats, {}, {}).value());
    }
    (void)store.SaveAllQuickFact_();
}

// The shipped game with a terminal session ticking after every frame.
class TerminalGame {
public:
    explicit TerminalGame(int saved_creatures = 0)
        : game_([&](engine::WorldOptions& options) { WriteDataFolder(options.data_folder, saved_creatures); }) {}
    ~TerminalGame() {
        if (hook_) game_.world().RemoveFrameHook(hook_);
    }

    bool Start() {
        if (!host_.running()) return false;
        game_.LoadGame();
        session_ = std::make_unique<Session>(game_.world(), Session::Options{true, 30}, out_, err_);
        hook_ = game_.world().AddFrameHook(engine::FramePhase::EndOfFrame, [this] { session_->Tick(); });
        return game_.StepUntil([] { return zorbel::testing::GameWorld::StartUpComplete(); });
    }

    // Runs the commands, then lets the screen settle; false when one failed.
    bool Run(const std::string& commands) {
        std::istringstream lines(commands + "help\n");
        for (std::string line; std::getline(lines, line);) session_->AddLine(line);
        const bool done = game_.StepUntil([&] { return out_.str().find("tap N ") != std::string::npos; }, 60 * 120);
        game_.world().StepSeconds(3);
        return done && err_.str().empty() && !session_->finished();
    }

    void UseContentHost() {
        zorbel::ContentControl::Instance->frontdoor_prefix = host_.base_url();
    }

    engine::World& world() { return game_.world(); }
    std::string failure() const { return err_.str(); }

private:
    zorbel::testing::ContentHostProcess host_{zorbel::testing::SampleContent()};
    zorbel::testing::GameWorld game_;
    std::ostringstream out_, err_;
    std::unique_ptr<Session> session_;
    engine::World::HookId hook_ = 0;
};

void TimeFrames(benchmark::State& state, engine::World& world) {
    for (auto _ : state) world.Step();
    state.counters["frame"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SettledScreen(benchmark::State& state, int saved_creatures, const std::string& commands) {
    TerminalGame game(saved_creatures);
    if (!game.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    game.UseContentHost();
    if (!game.Run(commands)) {
        state.SkipWithError(("the screen was not reached: " + game.failure()).c_str());
        return;
    }
    TimeFrames(state, game.world());
}
BENCHMARK_CAPTURE(SettledScreen, main_menu, 0, "expect \"MAIN MENU\"\n")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettledScreen, dad_pick, 0, "expect \"MAIN MENU\"\ntap \"CREATE\"\nexpect \"PICK A DAD\"\nwait 3\n")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettledScreen, journal, 0, "expect \"MAIN MENU\"\ntap \"JOURNAL\"\nwait 3\n")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettledScreen, saved_500, 500, "expect \"MAIN MENU\"\ntap \"SAVED\"\nexpect \"SAVED CREATURES\"\nwait 3\n")
    ->Unit(benchmark::kMicrosecond);

zorbel::testing::Fighter Contender(const std::string& name) {
    const std::string bite = zorbel::testing::PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(med)");
    return zorbel::testing::Fighter{.name = name, .moves = {bite, bite, bite, bite}, .level = 10};
}

// A battle entered as the arena enters one, waiting for the player's move.
void BattleWaitingForAMove(benchmark::State& state) {
    TerminalGame game;
    if (!game.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    zorbel::MenuController::Instance->FullyHideMenuElements();
    zorbel::testing::FillMatchRecord({Contender("Owlbear"), Contender("Catfish"), Contender("Dogfrog")},
                                     {Contender("Batcow"), Contender("Snakehen"), Contender("Ratgoat")}, true);
    zorbel::ArenaControl& arena = *zorbel::ArenaControl::Instance;
    arena.enemy_username = "Bot";
    arena.is_bot = true;
    if (!arena.BeginBattleGeneric() || !game.Run("expect \"Pick one of your animals to go\"\n")) {
        state.SkipWithError(("the battle did not wait for a move: " + game.failure()).c_str());
        return;
    }
    TimeFrames(state, game.world());
}
BENCHMARK(BattleWaitingForAMove)->Unit(benchmark::kMicrosecond);

}  // namespace
