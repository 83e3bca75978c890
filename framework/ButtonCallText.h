#pragma once
// The text a button inside a window template carries to call a controller:
// "Controller.Function(argument)". The argument keeps its type: none, a
// boolean ("true"/"false"), a text (anything with a double quote, quotes
// removed) or a signed 32-bit integer.
#include "engine/core/Result.h"
#include "engine/scene/Reflection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorbel {

struct ButtonCallText {
    std::string component_name;
    std::string function_name;
    engine::MessageArg param;  // never a float: button texts have none

    bool operator==(const ButtonCallText&) const = default;
};

// Parses a button-call text. The error message of a text without ".", "(" or
// ")" is the one the game logs, "ERROR: BAD FUNCTION FORM".
engine::Result<ButtonCallText> ParseButtonCallText(std::string_view text);

}  // namespace zorbel
