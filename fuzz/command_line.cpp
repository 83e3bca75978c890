// The terminal's command lines come from whoever types at it or writes a
// script for it. Any line must parse to a command, nothing or an error; a
// parsed command holds only values the session can act on, and a quoted text
// written back with its escapes parses to the same text.
#include "app/zorbel/Command.h"
#include "fuzz/MaxLength.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

ZORBEL_FUZZ_MAX_LENGTH(64 * 1024)

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorbel::terminal;
    using Kind = Command::Kind;
    const auto parsed = ParseCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        if (parsed.error().message.empty()) __builtin_trap();
        return 0;
    }
    if (!parsed->has_value()) return 0;
    const Command& command = **parsed;
    switch (command.kind) {
    case Kind::TapIndex:
    case Kind::TapLabel:
    case Kind::Scroll:
        if (command.index < 1) __builtin_trap();
        break;
    case Kind::Wait:
    case Kind::Key:
        if (!std::isfinite(command.seconds) || command.seconds < 0) __builtin_trap();
        break;
    case Kind::Resize:
        if (command.size.width < kMinScreenSide || command.size.width > kMaxScreenSide ||
            command.size.height < kMinScreenSide || command.size.height > kMaxScreenSide)
            __builtin_trap();
        break;
    default: break;
    }
    if (command.kind == Kind::Type || command.kind == Kind::Expect || command.kind == Kind::TapLabel) {
        const auto again = ParseCommand("type " + Quoted(command.text));
        if (!again || !again->has_value() || (*again)->text != command.text) __builtin_trap();
    }
    return 0;
}
