#pragma once
// The front end's command language, one command a line:
//   tap N | tap "label" [N] | type "text" | erase [N] | scroll up|down [N]
//   | resize WxH | key W|A|S|D [SECONDS] | wait SECONDS | screen | help | quit
//   | expect "text"
// Quoted text takes \" and \\ escapes. Blank lines and lines starting with '#'
// are no command.
#include "app/zorbel/Options.h"
#include "engine/core/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorbel::terminal {

struct Command {
    enum class Kind { TapIndex, TapLabel, Type, Erase, Scroll, Resize, Key, Wait, Screen, Help, Quit, Expect };
    Kind kind = Kind::Screen;
    // TapIndex: the button's number as printed; TapLabel: which of the buttons
    // with that label; Scroll: how many screens. All from 1. Erase: how many
    // characters, 0 for the whole text.
    int index = 1;
    std::string text;     // TapLabel, Type, Expect; Key: the key's name ("w")
    bool down = true;     // Scroll
    double seconds = 0;   // Wait, Key (how long the key is held), at most kLongestWait
    ScreenSize size;      // Resize
};

// A day: a longer wait or held key is refused, as no script means it.
inline constexpr double kLongestWait = 24 * 60 * 60;

// nullopt for a blank or comment line; an error says how the command is written.
engine::Result<std::optional<Command>> ParseCommand(std::string_view line);

// The commands, one a line, for the help command.
extern const char* const kCommandHelp;

}  // namespace zorbel::terminal
