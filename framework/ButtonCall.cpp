/*
 * Splits a button's text at its first dot and brackets, then gives the argument a type by trying
 * the forms in a fixed order: empty, boolean, quoted text, integer. ParseInteger handles the last
 * form, and what it refuses becomes an error.
 */
#include "framework/ButtonCall.h"

#include "framework/TextRules.h"

#include <charconv>

namespace zorbel {
namespace {

// Decimal 32-bit integer with optional surrounding white space and sign;
// overflow and anything else fail.
bool ParseInteger(std::string_view text, int32_t& out) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no plus, so the plus is removed here; the second test
    // keeps "+-5" from passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end test refuses trailing characters, as in "12abc".
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

engine::Result<ButtonCall> ParseButtonCall(std::string_view text) {
    const auto dot = text.find('.');
    const auto open = text.find('(');
    const auto close = text.find(')');
    if (dot == std::string_view::npos || open == std::string_view::npos || close == std::string_view::npos) {
        return engine::Error{"ERROR: BAD FUNCTION FORM"};
    }
    if (open < dot || close < open) {
        return engine::Error{"ERROR: BAD FUNCTION FORM (" + std::string(text) + ")"};
    }
    ButtonCall call;
    // In "Shop.Open(3)" the marks are at 4, 9 and 11, which gives "Shop", "Open" and "3".
    call.component_name = std::string(text.substr(0, dot));
    call.function_name = std::string(text.substr(dot + 1, open - dot - 1));
    const std::string_view argument = text.substr(open + 1, close - open - 1);
    if (argument.empty()) {
        return call;
    }
    if (argument == "true" || argument == "false") {
        call.param = argument == "true";
        return call;
    }
    // Tested after the booleans, so a quoted "true" stays a text, and a bare pair of quotes gives
    // an empty text instead of no argument.
    if (argument.find('"') != std::string_view::npos) {
        std::string unquoted;
        for (char c : argument) {
            if (c != '"') unquoted += c;
        }
        call.param = std::move(unquoted);
        return call;
    }
    int32_t number = 0;
    if (!ParseInteger(argument, number)) {
        return engine::Error{"ERROR: BAD FUNCTION ARGUMENT (" + std::string(argument) + ")"};
    }
    call.param = number;
    return call;
}

}  // namespace zorbel
