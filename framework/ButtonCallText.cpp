/*
 * Turns a button's text into a component name, a function name and a typed message argument. The
 * first dot and brackets mark the parts, and the argument forms are tried from the strictest to
 * the integer, which is left to engine::ParseInt32.
 */
#include "framework/ButtonCallText.h"

#include "engine/text/Numbers.h"

namespace zorbel {
engine::Result<ButtonCallText> ParseButtonCallText(std::string_view text) {
    const auto dot = text.find('.');
    const auto open = text.find('(');
    const auto close = text.find(')');
    if (dot == std::string_view::npos || open == std::string_view::npos || close == std::string_view::npos) {
        return engine::Error{"ERROR: BAD FUNCTION FORM"};
    }
    // Refuses marks in the wrong order, such as "Open(Shop.3)", so the lengths taken below cannot
    // go negative.
    if (open < dot || close < open) {
        return engine::Error{"ERROR: BAD FUNCTION FORM (" + std::string(text) + ")"};
    }
    ButtonCallText call;
    call.component_name = std::string(text.substr(0, dot));
    call.function_name = std::string(text.substr(dot + 1, open - dot - 1));
    const std::string_view argument = text.substr(open + 1, close - open - 1);
    // Leaves `param` at its default, which stands for a call without an argument.
    if (argument.empty()) {
        return call;
    }
    if (argument == "true" || argument == "false") {
        call.param = argument == "true";
        return call;
    }
    if (argument.find('"') != std::string_view::npos) {
        std::string unquoted;
        for (char c : argument) {
            // Drops the quotes wherever they stand, so a"b"c becomes abc.
            if (c != '"') unquoted += c;
        }
        call.param = std::move(unquoted);
        return call;
    }
    const auto number = engine::ParseInt32(argument);
    if (!number) {
        return engine::Error{"ERROR: BAD FUNCTION ARGUMENT (" + std::string(argument) + ")"};
    }
    call.param = *number;
    return call;
}

}  // namespace zorbel
