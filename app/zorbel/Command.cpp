#include "app/zorbel/Command.h"

#include <charconv>
#include <cmath>

namespace zorbel::terminal {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A whole argument that is one quoted text.
engine::Result<std::string> ParseQuoted(std::string_view arg) {
    if (arg.size() < 2 || arg.front() != '"' || arg.back() != '"') return engine::Error{"expected a quoted text"};
    std::string text;
    for (size_t i = 1; i + 1 < arg.size(); ++i) {
        char c = arg[i];
        if (c == '\\') {
            if (i + 2 >= arg.size() || (arg[i + 1] != '"' && arg[i + 1] != '\\')) {
                return engine::Error{"only \\\" and \\\\ may be escaped"};
            }
            c = arg[++i];
        } else if (c == '"') {
            return engine::Error{"text after the closing quote"};
        }
        text.push_back(c);
    }
    return text;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view arg) {
    Number value{};
    auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
    if (error != std::errc{} || end != arg.data() + arg.size()) return std::nullopt;
    return value;
}

engine::Result<Command> WithText(Command::Kind kind, std::string_view arg) {
    auto text = ParseQuoted(arg);
    if (!text) return text.error();
    Command command{kind};
    command.text = std::move(*text);
    return command;
}

}  // namespace

engine::Result<std::optional<Command>> ParseCommand(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return std::optional<Command>{};
    const auto space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    const std::string_view arg = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));

    auto done = [](engine::Result<Command> command) -> engine::Result<std::optional<Command>> {
        if (!command) return command.error();
        return std::optional<Command>{std::move(*command)};
    };
    if ((word == "screen" || word == "quit") && arg.empty()) {
        return done(Command{word == "screen" ? Command::Kind::Screen : Command::Kind::Quit});
    }
    if (word == "tap" && !arg.empty()) {
        if (arg.front() == '"') return done(WithText(Command::Kind::TapLabel, arg));
        auto index = ParseNumber<int>(arg);
        if (!index || *index < 1) return engine::Error{"tap takes a button number from 1 or a quoted label"};
        Command command{Command::Kind::TapIndex};
        command.index = *index;
        return done(command);
    }
    if (word == "type" && !arg.empty()) return done(WithText(Command::Kind::Type, arg));
    if (word == "expect" && !arg.empty()) return done(WithText(Command::Kind::Expect, arg));
    if (word == "wait" && !arg.empty()) {
        auto seconds = ParseNumber<double>(arg);
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return engine::Error{"wait takes seconds, 0 or more"};
        Command command{Command::Kind::Wait};
        command.seconds = *seconds;
        return done(command);
    }
    return engine::Error{"unknown command: " + std::string(line)};
}

}  // namespace zorbel::terminal
