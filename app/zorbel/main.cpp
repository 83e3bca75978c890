// zorbel: the game in a terminal. It runs a World on the real clock at 60
// frames per second (with --clock fast, on the simulated clock with frames
// back to back: World::RunUntilQuit), starts the scene the asset pack's settings name, prints
// the screen once it has settled and takes commands from standard input (or,
// with --script, from a file). The log goes to a file, on stderr too with
// --verbose, so that it never runs through the player's screen. Ctrl-C,
// SIGTERM and SIGHUP quit as the quit command does, saving first.
#include "app/zorbel/LogFile.h"
#include "app/zorbel/Notices.h"
#include "app/zorbel/Options.h"
#include "app/zorbel/PackCheck.h"
#include "app/zorbel/Session.h"

#include "core/MainController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "prototype/SimulatorControl.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted = true; }

bool StartUpComplete() {
    const zorbel::MainController* hub = zorbel::MainController::Instance.get();
    if (hub == nullptr) return false;
    for (const auto& mark : hub->startup_marks()) {
        if (mark.stage == "setup_complete") return true;
    }
    return false;
}

// --launch simulator: the prototype's own entry, once start-up is done.
void LaunchWhenStarted(const zorbel::terminal::Options& args, bool& launched) {
    if (launched || !args.launch || !StartUpComplete()) return;
    launched = true;
    if (zorbel::SimulatorControl* simulator = zorbel::SimulatorControl::Instance.get())
        simulator->DelayedGoToSimulatorScreen(0);
}

engine::WorldOptions WorldOptionsFor(const zorbel::terminal::Options& args) {
    engine::WorldOptions options;
    options.name = "zorbel";
    options.thread = engine::WorldThread::Caller;
    // The fast clock is the simulated one, run back to back (World::RunUntilQuit).
    options.simulated_clock = args.fast_clock;
    options.target_frame_rate = 60;
    options.data_folder = args.data;
    options.cache_folder = args.cache;
    options.random_seed = args.seed;
    options.utc_now = args.start_time;
    options.log_to_stderr = args.verbose;
    // As a phone takes it from its settings; the player's stored choice still wins.
    options.device.language = engine::LanguageFromEnvironment();
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = zorbel::terminal::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!args) {
        std::cerr << "zorbel: " << args.error().message << "\n(zorbel --help lists the options)\n";
        return 2;
    }
    if (args->help) {
        std::cout << zorbel::terminal::Usage();
        return 0;
    }

    // Opened before the World so that it outlives it and keeps its last lines.
    std::unique_ptr<zorbel::terminal::LogFile> log;
    if (auto opened = zorbel::terminal::LogFile::Open(zorbel::terminal::LogFilePath()); opened) {
        log = std::move(*opened);
    } else {
        std::cerr << "zorbel: no log file: " << opened.error().message << "\n";
    }
    engine::World world(WorldOptionsFor(*args));
    if (log) log->Follow(world.sharedLog());
    if (args->size) engine::UiSystem::Of(world).SetResolution(args->size->width, args->size->height);

    if (engine::Status installed = engine::AssetStore::Install(world, args->assets); !installed) {
        std::cerr << "zorbel: " << installed.error().message << "\n";
        return 2;
    }
    engine::PackSettings& settings = engine::PackSettings::Of(world);
    for (const auto& [key, value] : args->settings) settings.Override(key, value);
    if (engine::Status read = settings.Load(); !read) {
        std::cerr << "zorbel: " << read.error().message << "\n";
        return 2;
    }
    const std::string scene = settings.GetString("start_scene");
    if (scene.empty()) {
        std::cerr << "zorbel: " << engine::PackSettings::kKey << " names no \"start_scene\"\n";
        return 2;
    }
    if (engine::Status loaded = world.scenes().LoadScene(scene); !loaded) {
        std::cerr << "zorbel: scene \"" << scene << "\": " << loaded.error().message << "\n";
        return 2;
    }

    zorbel::terminal::Session session(world, {args->script.has_value(), args->timeout}, std::cout, std::cerr);
    // The lines come from a reader that waits while the session's input is
    // full; it is left behind when the game quits first, holding the input it
    // feeds (standard input may block in a read for ever).
    if (args->script) {
        auto file = std::make_shared<std::ifstream>(*args->script);
        if (!*file) {
            std::cerr << "zorbel: cannot read the script " << *args->script << "\n";
            return 2;
        }
        std::thread([input = session.input(), file] { input->ReadFrom(*file); }).detach();
    } else {
        std::thread([input = session.input()] { input->ReadFrom(std::cin); }).detach();
    }

    // A signal ends the game at the next frame, which saves as quit does.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnInterrupt);
    bool launched = false;
    zorbel::terminal::ProgressNotices notices(std::cerr);
    world.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
        notices.Watch(world);
        if (interrupted) {
            world.Quit();
            return;
        }
        LaunchWhenStarted(*args, launched);
        session.Tick();
    });
    world.RunUntilQuit();
    // A script run fails on any name the game asked for and the pack lacks.
    if (args->script && !zorbel::terminal::CheckPack(engine::MissingNames::Of(world), std::cerr)) {
        return session.exitCode() != 0 ? session.exitCode() : 1;
    }
    // The World saves the key-value store as it shuts down.
    return session.exitCode();
}
