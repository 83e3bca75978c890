#include "framework/TextRules.h"

#include <cstdint>

namespace zorbel {
namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Length in bytes of the UTF-8 sequence led by `lead`; 1 for a stray byte, so
// malformed text is walked byte by byte and never trimmed by accident.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

char32_t Decode(std::string_view s, std::size_t at, std::size_t length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    switch (length) {
        case 2: return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3: return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        case 4:
            return (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
                   (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        default: return byte(0);
    }
}

}  // namespace

std::string_view Trim(std::string_view text) {
    // Split into code points once, then drop white ones from both ends.
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last non-white code point
    bool seen_text = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (at + length > text.size()) length = 1;
        if (!IsWhiteSpace(Decode(text, at, length))) {
            if (!seen_text) begin = at;
            seen_text = true;
            end = at + length;
        }
        at += length;
    }
    return seen_text ? text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace zorbel
