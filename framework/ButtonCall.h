#pragma once
// The text a button inside a window template carries to call a controller:
// "Controller.Function(argument)". The argument keeps its type: none, a
// boolean ("true"/"false"), a text (anything with a double quote, quotes
// removed) or a signed 32-bit integer.
#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zorbel {

struct ButtonCall {
    using Argument = std::variant<std::monostate, bool, int32_t, std::string>;

    std::string component_name;
    std::string function_name;
    Argument param;

    bool operator==(const ButtonCall&) const = default;
};

// Parses a button-call text. The error message of a text without ".", "(" or
// ")" is the one the game logs, "ERROR: BAD FUNCTION FORM".
engine::Result<ButtonCall> ParseButtonCall(std::string_view text);

}  // namespace zorbel
