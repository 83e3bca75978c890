/*
 * Tests, trims, splits, replaces and re-cases UTF-8 text. Work that depends on the character
 * decodes with DecodeUtf8, which returns a bad byte as kInvalidUtf8 with length 1; the character
 * tests and case maps accept that value, so broken input needs no error path. Searches for
 * separators, line breaks and substrings compare bytes instead. Functions returning string_view
 * point into the caller's text, so the results last only as long as that text does.
 */
#include "engine/text/Text.h"

#include "engine/text/Utf8.h"

#include <utf8proc.h>

namespace engine {
namespace {

template <class Map>
std::string MapCharacters(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Utf8Char c = DecodeUtf8(text, i);
        // The raw byte is copied because kInvalidUtf8 is only a marker: encoding it would not give
        // the original byte back.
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

// kInvalidUtf8 lies above this bound, so the check keeps it out of utf8proc, where the cast would
// turn it into -1.
bool IsCharacter(char32_t c) { return c <= 0x10FFFF; }

}  // namespace

bool IsWhiteSpace(char32_t c) {
    return InRange(c, 0x09, 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           InRange(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsWordCharacter(char32_t c) {
    if (!IsCharacter(c)) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_PC:
            return true;
        default:
            return false;
    }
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
    // For "a,,b" the separators at 1 and 2 give "a" and an empty piece, and the tail after the
    // loop gives "b". Empty text therefore yields one empty piece, not none.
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
    // The search resumes after the inserted text. Replacing "a" with "aa" would otherwise find its
    // own output and never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

char32_t ToUpper(char32_t c) {
    // Unicode gives sharp s no one-character capital; the library's capital
    // sharp s would change the word.
    if (!IsCharacter(c) || c == U'\u00DF') return c;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

char32_t ToLower(char32_t c) {
    if (!IsCharacter(c)) return c;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

std::string ToUpper(std::string_view text) { return MapCharacters(text, [](char32_t c) { return ToUpper(c); }); }

std::string ToLower(std::string_view text) { return MapCharacters(text, [](char32_t c) { return ToLower(c); }); }

// The mapping is one-to-one, so "ß" does not equal "SS".
bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return ToUpper(a) == ToUpper(b); }

// An empty part is found at position 0, so the answer is then true.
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
        // CRLF is consumed as one break: in "a\r\nb" the break is at 1 and the next line starts at
        // 3. Taking only the CR would add an empty line between them.
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

}  // namespace engine
