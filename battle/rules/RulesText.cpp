#include "battle/rules/RulesText.h"

#include <limits>
#include <utility>

namespace zorbel::rules_text {
namespace {

bool IsUnicodeWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes the code point at `pos` and reports its length in bytes. Bytes that
// are no valid UTF-8 count as one non-space character each.
char32_t DecodeAt(std::string_view text, size_t pos, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t extra = 0;
    char32_t c = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    }
    if (extra == 0 || pos + extra >= text.size()) {
        length = 1;
        return lead < 0x80 ? c : 0xFFFD;
    }
    for (size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    length = extra + 1;
    return c;
}

// Length in bytes of the white space at the start of the text.
size_t LeadingWhiteSpace(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = 1;
        if (!IsUnicodeWhiteSpace(DecodeAt(text, pos, length))) break;
        pos += length;
    }
    return pos;
}

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool IsBlank(std::string_view text) { return LeadingWhiteSpace(text) == text.size(); }

std::string_view TrimStart(std::string_view text) { return text.substr(LeadingWhiteSpace(text)); }

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && IsNumberSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    const size_t digits_start = pos;
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (pos == digits_start) return std::nullopt;
    while (pos < text.size() && IsNumberSpace(text[pos])) ++pos;
    if (pos != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

void RemoveAll(std::string& text, std::string_view word) {
    if (word.empty()) return;
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        result.append(text, from, at - from);
        from = at + word.size();
    }
    if (from == 0) return;
    result.append(text, from, std::string::npos);
    text = std::move(result);
}

}  // namespace zorbel::rules_text
