#include "engine/text/Text.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

template <class Map>
std::string MapCharacters(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Utf8Char c = DecodeUtf8(text, i);
        if (c.code_point == kInvalidUtf8) {
            out += text[i];
        } else {
            AppendUtf8(out, map(c.code_point));
        }
        i += c.length;
    }
    return out;
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Blocks where upper and lower case alternate: the upper-case letter sits at
// an even (or, with odd_upper, odd) code point and its lower case right after.
struct AlternatingBlock {
    char32_t first, last;
    bool odd_upper;
};

constexpr AlternatingBlock kAlternating[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},  {0x014A, 0x0177, false},
    {0x0179, 0x017E, true},  {0x01A0, 0x01A1, false}, {0x01AF, 0x01B0, true},  {0x1E00, 0x1E95, false},
    {0x1EA0, 0x1EFF, false},
};

const AlternatingBlock* FindAlternating(char32_t c) {
    for (const auto& block : kAlternating) {
        if (InRange(c, block.first, block.last)) return &block;
    }
    return nullptr;
}

bool IsUpperInBlock(const AlternatingBlock& block, char32_t c) { return ((c & 1) != 0) == block.odd_upper; }

}  // namespace

bool IsWhiteSpace(char32_t c) {
    return InRange(c, 0x09, 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           InRange(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsWordCharacter(char32_t c) {
    struct Run {
        char32_t first, last;
    };
    static constexpr Run kWordRuns[] = {
#include "engine/text/WordCharacters.inc"
    };
    const auto* run = std::upper_bound(std::begin(kWordRuns), std::end(kWordRuns), c,
                                       [](char32_t value, const Run& r) { return value < r.first; });
    return run != std::begin(kWordRuns) && c <= (run - 1)->last;
}

bool IsEmptyOrWhiteSpace(std::string_view text) { return TrimStart(text).empty(); }

std::string_view TrimStart(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        Utf8Char c = DecodeUtf8(text, i);
        if (!IsWhiteSpace(c.code_point)) break;
        i += c.length;
    }
    return text.substr(i);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string_view TrimEnd(std::string_view text) {
    // Walk forwards, remembering where the last non-white character ended:
    // stepping backwards through broken UTF-8 is ambiguous.
    size_t end = 0;
    for (size_t i = 0; i < text.size();) {
        Utf8Char c = DecodeUtf8(text, i);
        i += c.length;
        if (!IsWhiteSpace(c.code_point)) end = i;
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

char32_t ToUpper(char32_t c) {
    if (InRange(c, 'a', 'z')) return c - 32;
    if (c < 0xE0) return c;
    if (InRange(c, 0xE0, 0xFE) && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    if (const auto* block = FindAlternating(c)) return IsUpperInBlock(*block, c) ? c : c - 1;
    if (InRange(c, 0x3B1, 0x3C9)) return c == 0x3C2 ? 0x3A3 : c - 32;  // final sigma is sigma
    if (InRange(c, 0x430, 0x44F)) return c - 32;
    if (InRange(c, 0x450, 0x45F)) return c - 80;
    return c;
}

char32_t ToLower(char32_t c) {
    if (InRange(c, 'A', 'Z')) return c + 32;
    if (c < 0xC0) return c;
    if (InRange(c, 0xC0, 0xDE) && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';
    if (const auto* block = FindAlternating(c)) return IsUpperInBlock(*block, c) ? c + 1 : c;
    if (InRange(c, 0x391, 0x3A9) && c != 0x3A2) return c + 32;
    if (InRange(c, 0x410, 0x42F)) return c + 32;
    if (InRange(c, 0x400, 0x40F)) return c + 80;
    return c;
}

std::string ToUpper(std::string_view text) { return MapCharacters(text, [](char32_t c) { return ToUpper(c); }); }

std::string ToLower(std::string_view text) { return MapCharacters(text, [](char32_t c) { return ToLower(c); }); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return ToUpper(a) == ToUpper(b); }

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return ToUpper(text).find(ToUpper(part)) != std::string::npos;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

}  // namespace engine
