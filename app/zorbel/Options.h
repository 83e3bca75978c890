#pragma once
// zorbel's command line. Parsing is separate from running so that every
// refusal has its own clear message.
#include "engine/core/Result.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorbel::terminal {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct Options {
    bool help = false;
    std::optional<std::string> script;
    double timeout = 10;  // seconds of game time an expect waits
    // Frames back to back instead of 60 a second (see World::RunUntilQuit).
    bool fast_clock = false;
    std::string data, cache, assets;
    std::vector<std::pair<std::string, std::string>> settings;  // --content and --set, in order
    std::optional<uint32_t> seed;
    std::optional<engine::UtcTime> start_time;
    std::optional<ScreenSize> size;
    bool verbose = false;
    // A way in that no screen offers: "simulator", the crowd battle prototype.
    std::optional<std::string> launch;
};

// `args` without the program name. An error says what is wrong with which option.
engine::Result<Options> ParseOptions(const std::vector<std::string>& args);

// "WxH" with each side from kMinScreenSide to kMaxScreenSide pixels.
inline constexpr int kMinScreenSide = 100;
inline constexpr int kMaxScreenSide = 10000;
std::optional<ScreenSize> ParseScreenSize(std::string_view text);

// "2024-05-01T12:00:00Z": an ISO 8601 UTC time, to the minute or the second,
// with an optional fraction of a second.
std::optional<engine::UtcTime> ParseUtcTime(std::string_view text);

// Where the log goes: $XDG_STATE_HOME/zorbel/zorbel.log.
std::filesystem::path LogFilePath();

// The help text, naming the log file's place on this machine.
std::string Usage();

}  // namespace zorbel::terminal
