// zorbel: the game in a terminal. It runs a World on the real clock at 60
// frames per second, starts the scene the asset pack's settings name, prints
// the screen whenever it changes and takes commands from standard input (or,
// with --script, from a file).
#include "app/zorbel/Session.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: zorbel [options]

Runs the game in this terminal. The screen is printed whenever it changes;
commands, one a line:
  tap N          tap the button numbered N on the screen
  tap "label"    tap the button with that label
  type "text"    type into the focused (or the first) input field
  wait SECONDS   let the game run
  screen         print the screen now
  quit           save and leave (so do Ctrl-C and the end of input)

options:
  --script FILE    read the commands from FILE; there, expect "text" waits
                   for the text to be on the screen and fails the run (exit
                   code 1, the screen printed) when it is not in time
  --timeout SECS   how long expect waits (default 10)
  --data DIR       the saved-data folder (default $XDG_DATA_HOME/zorbel)
  --cache DIR      the cache folder (default $XDG_CACHE_HOME/zorbel)
  --assets DIR     the asset pack (default: the one built with the game)
  --content URL    the creature content host (the setting "frontdoor_prefix")
  --set KEY=VALUE  overrides a setting of the pack's settings.json
  --help           this text
)";

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted = true; }

struct Arguments {
    std::optional<std::string> script;
    double timeout = 10;
    std::string data, cache;
    std::string assets = std::string(ZORBEL_SOURCE_DIR) + "/assets";
    std::vector<std::pair<std::string, std::string>> settings;
};

// nullopt after printing why (or the help): the exit code is in `code`.
std::optional<Arguments> ParseArguments(int argc, char** argv, int& code) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            code = 0;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::cerr << "zorbel: unknown option or missing value: " << option << "\n" << kUsage;
            code = 2;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (option == "--script") args.script = value;
        else if (option == "--data") args.data = value;
        else if (option == "--cache") args.cache = value;
        else if (option == "--assets") args.assets = value;
        else if (option == "--content") args.settings.emplace_back("frontdoor_prefix", value);
        else if (option == "--set" && value.find('=') != std::string::npos && value.find('=') > 0) {
            args.settings.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
        }
        else if (option == "--timeout") {
            char* end = nullptr;
            args.timeout = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(args.timeout >= 0)) {
                std::cerr << "zorbel: --timeout takes seconds\n";
                code = 2;
                return std::nullopt;
            }
        } else {
            std::cerr << "zorbel: unknown option: " << option << "\n" << kUsage;
            code = 2;
            return std::nullopt;
        }
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    auto args = ParseArguments(argc, argv, code);
    if (!args) return code;

    engine::WorldOptions options;
    options.name = "zorbel";
    options.thread = engine::WorldThread::Caller;
    options.simulated_clock = false;
    options.target_frame_rate = 60;
    options.data_folder = args->data;
    options.cache_folder = args->cache;
    options.log_to_stderr = true;
    engine::World world(options);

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
    if (args->script) {
        std::ifstream file(*args->script);
        if (!file) {
            std::cerr << "zorbel: cannot read the script " << *args->script << "\n";
            return 2;
        }
        for (std::string line; std::getline(file, line);) session.AddLine(line);
        session.EndOfInput();
    } else {
        // getline blocks; the reader is left behind when the game quits first.
        std::thread([&session] {
            for (std::string line; std::getline(std::cin, line);) session.AddLine(line);
            session.EndOfInput();
        }).detach();
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    world.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
        if (interrupted) world.Quit();
        else session.Tick();
    });
    world.RunUntilQuit();
    // The World saves the key-value store as it shuts down.
    return session.exitCode();
}
