/*
 * Turns one line of text into a Command or into an error text for the user. ParseCommand trims the
 * line, splits it at the first blank and passes the word and the rest to ParseWord, which picks
 * the parser for that word. Each parser checks its whole argument and sets the Command fields its
 * kind uses, leaving the others at their defaults. Nothing here carries out a command or keeps
 * state between calls. The string views point into the caller's line, while text kept in a Command
 * is a copy.
 */
#include "app/zorbel/Command.h"

#include <charconv>
#include <cmath>

namespace zorbel::terminal {

// A raw string, so its line breaks and column spacing are part of the text. It is kept by hand and
// does not follow from the words ParseWord accepts.
const char* const kCommandHelp = R"(  tap N              tap the button numbered N on the last printed screen
  tap "label" [N]    tap the button with that label (the Nth of several);
                     an exact label wins over one that only contains it
  type "text"        type into the focused (or the first) input field
  erase [N]          erase the last N characters of that field (all of
                     them without N), as backspace does
  scroll up|down [N] drag the screen's list by N screens (default 1)
  resize WxH         turn or change the screen: WxH pixels (1080x2400 a
                     phone, 1600x2560 a tablet, 2400x1080 a phone on its side)
  key W|A|S|D [SECS] hold a key for SECS seconds (default 1): the crowd
                     prototype's camera moves over its floor
  wait SECONDS       let the game run (at most a day)
  screen             print the screen now
  help               this list of commands
  quit               save and leave (so do Ctrl-C and the end of input)
)";

namespace {

constexpr const char* kTapUsage = "tap takes a button number or a quoted label: tap 3, tap \"NEXT >\", tap \"CAT\" 2";
constexpr const char* kScrollUsage = "scroll takes up or down and how many screens: scroll down, scroll up 2";
constexpr const char* kWaitUsage = "wait takes seconds, 0 or more: wait 2";
constexpr const char* kKeyUsage = "key takes W, A, S or D and optional seconds: key W, key D 2.5";
constexpr const char* kEraseUsage = "erase takes nothing or how many characters: erase, erase 3";

// The result is a view into the same characters, not a copy. Dropping \r lets lines with Windows
// line ends parse like the others.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A quoted text at the start of `rest`, which is left with what follows it.
engine::Result<std::string> ReadQuoted(std::string_view& rest) {
    if (rest.empty() || rest.front() != '"') return engine::Error{"expected a quoted text"};
    std::string text;
    for (size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') {
            // `rest` moves on only when the closing quote is found. It is trimmed so that callers
            // can test it for emptiness: `"CAT" 2` returns CAT and leaves `2`.
            rest = Trim(rest.substr(i + 1));
            return text;
        }
        if (c == '\\') {
            // The length test comes first because a backslash may be the last character of the
            // line.
            if (i + 1 >= rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\')) {
                return engine::Error{"only \\\" and \\\\ may be escaped"};
            }
            // Stepping over the escaped character here keeps an escaped quote from being taken for
            // the closing one.
            c = rest[++i];
        }
        text.push_back(c);
    }
    return engine::Error{"expected a quoted text"};
}

// A whole argument that is one quoted text.
engine::Result<std::string> ParseQuoted(std::string_view arg) {
    auto text = ReadQuoted(arg);
    // ReadQuoted has moved `arg`, this function's own view, past the closing quote, so whatever is
    // left in it is stray text.
    if (text && !arg.empty()) return engine::Error{"text after the closing quote"};
    return text;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view arg) {
    Number value{};
    auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
    // from_chars stops at the first character that does not fit, so the end is compared too: `3x`
    // reads 3 but stops at the x and is refused. Leading blanks, a plus sign and values out of
    // range are refused as well.
    if (arg.empty() || error != std::errc{} || end != arg.data() + arg.size()) return std::nullopt;
    return value;
}

// A count from 1; absent means 1.
std::optional<int> ParseCount(std::string_view arg) {
    if (arg.empty()) return 1;
    const auto count = ParseNumber<int>(arg);
    if (!count || *count < 1) return std::nullopt;
    return count;
}

// Seconds of game time for a wait or a held key, refused past a day.
engine::Result<double> ParseSeconds(std::string_view word, std::string_view arg, const char* usage) {
    const auto seconds = ParseNumber<double>(arg);
    // from_chars accepts `inf` and `nan` for a double. A nan would pass both comparisons with a
    // limit, so it has to be caught here.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return engine::Error{usage};
    if (*seconds > kLongestWait) {
        // The cast to int makes the message say 86400, without the decimals to_string gives a
        // double. Exactly 86400 is still accepted.
        return engine::Error{std::string(word) + " takes at most a day (" +
                             std::to_string(static_cast<int>(kLongestWait)) + " seconds)"};
    }
    return *seconds;
}

// The first character decides the form: `3` becomes TapIndex with index 3, `"CAT" 2` becomes
// TapLabel with index 2, and `"CAT"` alone gets index 1. A label made of digits therefore needs
// quotes.
engine::Result<Command> ParseTap(std::string_view arg) {
    if (arg.empty()) return engine::Error{kTapUsage};
    if (arg.front() != '"') {
        const auto index = ParseNumber<int>(arg);
        if (!index || *index < 1) return engine::Error{kTapUsage};
        return Command{Command::Kind::TapIndex, *index};
    }
    ZORBEL_TRY_ASSIGN(auto label, ReadQuoted(arg));
    const auto which = ParseCount(arg);
    if (!which) return engine::Error{kTapUsage};
    Command command{Command::Kind::TapLabel, *which};
    command.text = std::move(label);
    return command;
}

engine::Result<Command> ParseScroll(std::string_view arg) {
    const auto space = arg.find_first_of(" \t");
    // Without a blank, `space` is npos and substr takes the whole argument, so `down` alone works
    // and scrolls by the default count of 1.
    const std::string_view way = arg.substr(0, space);
    if (way != "up" && way != "down") return engine::Error{kScrollUsage};
    const auto count = ParseCount(space == std::string_view::npos ? std::string_view{} : Trim(arg.substr(space)));
    if (!count) return engine::Error{kScrollUsage};
    Command command{Command::Kind::Scroll, *count};
    command.down = way == "down";
    return command;
}

engine::Result<Command> ParseResize(std::string_view arg) {
    const auto size = ParseScreenSize(arg);
    if (!size) {
        return engine::Error{"resize takes WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinScreenSide) +
                             " to " + std::to_string(kMaxScreenSide) + ": resize 1600x2560"};
    }
    Command command{Command::Kind::Resize};
    command.size = *size;
    return command;
}

engine::Result<Command> ParseWait(std::string_view arg) {
    ZORBEL_TRY_ASSIGN(const auto seconds, ParseSeconds("wait", arg, kWaitUsage));
    Command command{Command::Kind::Wait};
    command.seconds = seconds;
    return command;
}

engine::Result<Command> ParseKey(std::string_view arg) {
    const auto space = arg.find_first_of(" \t");
    const std::string_view name = arg.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(arg.substr(space));
    // The size test makes name[0] valid when the argument is empty, and refuses `WA`, of which the
    // search would see just the W.
    if (name.size() != 1 || std::string_view("WASDwasd").find(name[0]) == std::string_view::npos) {
        return engine::Error{kKeyUsage};
    }
    Command command{Command::Kind::Key};
    // Setting bit 0x20 turns W (0x57) into w (0x77) and leaves lower case alone. This holds for
    // letters, which the check above has ensured.
    command.text = std::string(1, static_cast<char>(name[0] | 0x20));  // keys are named in lower case
    // The field's own default is 0, so the one second for a key without a time is set here.
    command.seconds = 1;
    if (!rest.empty()) {
        ZORBEL_TRY_ASSIGN(const auto seconds, ParseSeconds("key", rest, kKeyUsage));
        command.seconds = seconds;
    }
    return command;
}

engine::Result<Command> ParseErase(std::string_view arg) {
    // Without a count, the whole text.
    const auto count = arg.empty() ? std::optional<int>(0) : ParseCount(arg);
    if (!count) return engine::Error{kEraseUsage};
    // Index 0 means the whole text and can come only from a missing count, since ParseCount
    // refuses a typed `erase 0`.
    return Command{Command::Kind::Erase, *count};
}

engine::Result<Command> WithText(Command::Kind kind, std::string_view word, std::string_view arg) {
    if (arg.empty()) return engine::Error{std::string(word) + " takes a quoted text: " + std::string(word) + " \"Hello\""};
    ZORBEL_TRY_ASSIGN(auto text, ParseQuoted(arg));
    Command command{kind};
    command.text = std::move(text);
    return command;
}

// Words match exactly and in lower case, so `Tap` is an unknown command. A new command needs a
// line here and its own Kind.
engine::Result<Command> ParseWord(std::string_view word, std::string_view arg) {
    const auto bare = [&](Command::Kind kind) -> engine::Result<Command> {
        if (!arg.empty()) return engine::Error{std::string(word) + " takes nothing after it"};
        return Command{kind};
    };
    if (word == "tap") return ParseTap(arg);
    if (word == "type") return WithText(Command::Kind::Type, word, arg);
    if (word == "erase") return ParseErase(arg);
    if (word == "expect") return WithText(Command::Kind::Expect, word, arg);
    if (word == "scroll") return ParseScroll(arg);
    if (word == "resize") return ParseResize(arg);
    if (word == "wait") return ParseWait(arg);
    if (word == "key") return ParseKey(arg);
    if (word == "screen") return bare(Command::Kind::Screen);
    if (word == "help") return bare(Command::Kind::Help);
    if (word == "quit") return bare(Command::Kind::Quit);
    return engine::Error{"unknown command: " + std::string(word) + " (help lists the commands)"};
}

}  // namespace

engine::Result<std::optional<Command>> ParseCommand(std::string_view line) {
    line = Trim(line);
    // Success with an empty optional means there is nothing to do, so callers test for an error
    // first and then for a command. The emptiness test must stay before front().
    if (line.empty() || line.front() == '#') return std::optional<Command>{};
    const auto space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    // The npos case is split off because substr throws when its start lies past the end.
    const std::string_view arg = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    ZORBEL_TRY_ASSIGN(auto command, ParseWord(word, arg));
    return std::optional<Command>{std::move(command)};
}

}  // namespace zorbel::terminal
