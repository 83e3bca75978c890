#pragma once
// The front end's command language, one command a line:
//   tap N | tap "label" | type "text" | wait SECONDS | screen | quit | expect "text"
// Quoted text takes \" and \\ escapes. Blank lines and lines starting with '#'
// are no command.
#include "engine/core/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorbel::terminal {

struct Command {
    enum class Kind { TapIndex, TapLabel, Type, Wait, Screen, Quit, Expect };
    Kind kind = Kind::Screen;
    int index = 0;        // TapIndex: the button's number as printed, from 1
    std::string text;     // TapLabel, Type, Expect
    double seconds = 0;   // Wait
};

// nullopt for a blank or comment line; an error names what is wrong.
engine::Result<std::optional<Command>> ParseCommand(std::string_view line);

}  // namespace zorbel::terminal
