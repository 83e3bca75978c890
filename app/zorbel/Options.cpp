/*
 * Turns the argument list into one Options value, or stops at the first bad argument with an error
 * that says what was wrong. ParseOptions walks the list once, taking flags alone and other options
 * together with the argument after them. Numbers, sizes and times go to small parsers that return
 * nothing unless the whole text fits, and the wording of a refusal stays with ParseOptions. The
 * time parser moves one shared position through its text by way of Digits and Literal.
 */
#include "app/zorbel/Options.h"

#include "app/zorbel/Command.h"

#include "engine/io/Files.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace zorbel::terminal {
namespace {

// The whole text must be the number: "12x" stops at the x and gives nothing. from_chars skips no
// leading space or plus sign, and for an unsigned Number takes no minus. A value out of range is
// an error, not a wrapped number, so 4294967296 is no uint32_t.
template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, size_t& at, size_t digits) {
    // Tested before the loop reads, so a text cut short gives nothing and is not read past its
    // end.
    if (at + digits > text.size()) return std::nullopt;
    // WholeNumber alone would take a minus sign, and "-1" would pass as a two-digit month.
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    const auto value = WholeNumber<int>(text.substr(at, digits));
    at += digits;
    return value;
}

// On a mismatch the position stays put, so ParseUtcTime can try an optional ':' or '.' and then
// look for the 'Z' in the same place.
bool Literal(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

engine::Error Refuse(const std::string& message) { return engine::Error{message}; }

}  // namespace

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    // The first x splits the text; in "100x200x300" the height would be "200x300", which
    // WholeNumber refuses, as it does the empty width of "x2400".
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = WholeNumber<int>(text.substr(0, x));
    const auto height = WholeNumber<int>(text.substr(x + 1));
    const auto fits = [](const std::optional<int>& side) {
        return side && *side >= kMinScreenSide && *side <= kMaxScreenSide;
    };
    if (!fits(width) || !fits(height)) return std::nullopt;
    return ScreenSize{*width, *height};
}

// Reads the shape first and checks the ranges after, so "2024-02-30T12:00Z" gets through the
// digits and fails at the calendar check.
std::optional<engine::UtcTime> ParseUtcTime(std::string_view text) {
    using namespace std::chrono;
    size_t at = 0;
    const auto year = Digits(text, at, 4);
    if (!year || !Literal(text, at, '-')) return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || !Literal(text, at, '-')) return std::nullopt;
    const auto day = Digits(text, at, 2);
    if (!day || !Literal(text, at, 'T')) return std::nullopt;
    const auto hour = Digits(text, at, 2);
    if (!hour || !Literal(text, at, ':')) return std::nullopt;
    const auto minute = Digits(text, at, 2);
    if (!minute) return std::nullopt;
    // Stays zero when the text stops at the minute. The fraction is read inside the seconds
    // branch, so "12:00.5Z" is refused.
    int second = 0;
    microseconds fraction{0};
    if (Literal(text, at, ':')) {
        const auto read = Digits(text, at, 2);
        if (!read) return std::nullopt;
        second = *read;
        if (Literal(text, at, '.')) {
            // Up to the microsecond; further digits are read and dropped.
            const size_t first = at;
            int64_t micros = 0;
            for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
                // Digits past the sixth still move the position, so the 'Z' is found after them,
                // but they can't overflow the sum.
                if (at - first < 6) micros = micros * 10 + (text[at] - '0');
            }
            if (at == first) return std::nullopt;
            // Scales a short fraction up to microseconds: ".25" leaves 25 after two digits, and
            // four more tens make it 250000.
            for (size_t n = at - first; n < 6; ++n) micros *= 10;
            fraction = microseconds(micros);
        }
    }
    if (!Literal(text, at, 'Z') || at != text.size()) return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    // Must come before the conversion below, which needs a real calendar date. Digits lets through
    // month 0 or 13 and hour 99; they end here, and so does a leap second written as 60.
    if (!date.ok() || *hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    // The sum is in microseconds, so the cast brings it to the system clock's own tick, cutting
    // off what a coarser tick can't hold.
    return time_point_cast<system_clock::duration>(sys_days(date) + hours(*hour) + minutes(*minute) +
                                                   seconds(second) + fraction);
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    options.assets = std::string(ZORBEL_SOURCE_DIR) + "/assets";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a bad option later in the list is still refused.
            options.help = true;
            continue;
        }
        if (option == "--verbose" || option == "-v") {
            options.verbose = true;
            continue;
        }
        // Each name here needs a branch in the chain below; one without it would take its value
        // and drop it silently.
        static const char* const kTakesValue[] = {"--script", "--timeout", "--data",  "--cache",      "--assets",
                                                  "--content", "--set",    "--seed", "--start-time", "--size",
                                                  "--launch",  "--clock"};
        // Asked before a value is looked for, so an unknown option at the end of the list is
        // called unknown, not short of a value.
        if (std::find(std::begin(kTakesValue), std::end(kTakesValue), option) == std::end(kTakesValue)) {
            return Refuse("unknown option: " + option);
        }
        if (i + 1 >= args.size()) return Refuse(option + " needs a value");
        // Moves the index past the value, so the loop doesn't read it as an option. A value that
        // starts with dashes is taken as it stands.
        const std::string& value = args[++i];
        if (option == "--script") {
            options.script = value;
        } else if (option == "--data") {
            options.data = value;
        } else if (option == "--cache") {
            options.cache = value;
        } else if (option == "--assets") {
            options.assets = value;
        } else if (option == "--content") {
            options.settings.emplace_back("frontdoor_prefix", value);
        } else if (option == "--set") {
            // The first equals sign splits, so a value may hold more of them: "a=b=c" sets a to
            // "b=c". "a=" sets an empty value, while "=b" has no key and is refused.
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                return Refuse("--set takes KEY=VALUE (for example --set start_scene=Demo), not \"" + value + "\"");
            }
            options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (option == "--timeout") {
            char* end = nullptr;
            options.timeout = std::strtod(value.c_str(), &end);
            // strtod leaves `end` at the start when it read no number and at the s of "10s". It
            // also accepts "inf" and "nan" and turns "1e999" into infinity, which the finite test
            // refuses.
            if (end == value.c_str() || *end != '\0' || !std::isfinite(options.timeout) || options.timeout < 0) {
                return Refuse("--timeout takes seconds, 0 or more");
            }
        } else if (option == "--seed") {
            options.seed = WholeNumber<uint32_t>(value);
            if (!options.seed) return Refuse("--seed takes a whole number from 0 to 4294967295");
        } else if (option == "--start-time") {
            options.start_time = ParseUtcTime(value);
            if (!options.start_time) {
                return Refuse("--start-time takes an ISO 8601 UTC time such as 2024-05-01T12:00:00Z");
            }
        } else if (option == "--clock") {
            if (value != "fast" && value != "real") return Refuse("--clock takes fast or real");
            options.fast_clock = value == "fast";
        } else if (option == "--launch") {
            if (value != "simulator") return Refuse("--launch takes simulator (the crowd battle prototype)");
            options.launch = value;
        } else if (option == "--size") {
            options.size = ParseScreenSize(value);
            if (!options.size) {
                return Refuse("--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinScreenSide) +
                              " to " + std::to_string(kMaxScreenSide) + " (for example 1080x2400)");
            }
        }
    }
    // A repeated option has overwritten its earlier value, except --set and --content, which add a
    // pair each time.
    return options;
}

std::filesystem::path LogFilePath() { return engine::XdgFolder("XDG_STATE_HOME", ".local/state", "zorbel") / "zorbel.log"; }

std::string Usage() {
    // The raw literals print as typed, line breaks and indents included. kCommandHelp has to end
    // with a line break of its own, or the sentence after it would run on from its last line.
    return R"(usage: zorbel [options]

Runs the game in this terminal. The screen is printed once it has settled;
an open popup is printed as a block above the screen it covers, and buttons
carry marks: (disabled) does nothing yet (a tap waits for it), (dimmed) shows
faded, (locked) shows a lock, (cannot be read) a saved creature whose record
is damaged, and its details, (chosen) the cell last tapped or the option in
force, (picked) a fighter or creature to trade; the game's own marks, on any
line, say what shows by colour alone: (complete), (dead). Commands, one a line:
)" + std::string(kCommandHelp) + R"(A tap on a button under a popup is refused: answer the popup first.

options:
  --script FILE      read the commands from FILE; there, expect "text" waits
                     for the text to be on the screen and fails the run (exit
                     code 1, the screen printed) when it is not in time; a
                     refused tap or scroll fails it too
  --timeout SECS     how long expect waits, in game seconds (default 10);
                     give a battle's longer waits (a whole turn, the
                     round-over screen) more
  --clock fast|real  real (the default): 60 frames a second. fast: frames
                     run back to back, each 1/60 s of game time, so wait 20
                     takes a fraction of a second; while a download or an
                     exchange with another device is in flight they keep
                     the real pace. For scripts: the game at the keyboard
                     would race ahead while you type
  --data DIR         the saved-data folder (default $XDG_DATA_HOME/zorbel)
  --cache DIR        the cache folder (default $XDG_CACHE_HOME/zorbel)
  --assets DIR       the asset pack (default: the one built with the game)
  --content URL      the creature content host (the setting "frontdoor_prefix")
  --set KEY=VALUE    overrides a setting of the pack's settings.json
  --seed N           seeds every random draw. A script run with --clock fast
                     (and --start-time) then repeats byte for byte. Typed
                     at the keyboard, the same commands meet the same
                     roster, but not the same opponents, battles or times
                     shown: those draws follow how many frames ran between
                     the commands
  --start-time TIME  the clock starts at TIME, an ISO 8601 UTC time such as
                     2024-05-01T12:00:00Z (default: now)
  --size WxH         the screen in pixels (default 1080x2400)
  --launch simulator once the game has started, opens the crowd battle
                     prototype, which no screen leads to (there is no way
                     back); key W|A|S|D moves its camera
  --verbose          also print the log on stderr
  --help             this text

The log (the engine's and the game's error log) of the latest run goes to
$XDG_STATE_HOME/zorbel/zorbel.log, here )" +
           LogFilePath().string() + "\n";
}

}  // namespace zorbel::terminal
