#pragma once
// White space and letter case as the game's texts need them. Strings are UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The Unicode White_Space characters: U+0009-U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. The
// zero-width characters U+200B-U+200F and U+FEFF are not white space: they
// are content that a blank-line test must keep.
bool IsWhiteSpace(char32_t c);

// What regular expressions count as a word character (\w): letters, non-spacing
// marks, decimal digits and connector punctuation such as "_", by the
// character categories of utf8proc's Unicode version. A bad UTF-8 byte is none.
bool IsWordCharacter(char32_t c);

// True for "" and for text made only of white space.
bool IsEmptyOrWhiteSpace(std::string_view text);

// White space removed from both ends, the start or the end.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

// Every occurrence of `from` in `text` replaced by `to`, left to right; the
// replacement itself is never searched again. An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// The same on a copy.
inline std::string ReplacedAll(std::string text, std::string_view from, std::string_view to) {
    ReplaceAll(text, from, to);
    return text;
}

// The pieces between every `separator`, empty ones kept: "a,,b" gives "a", "", "b".
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// Unicode's simple one-to-one case mapping (utf8proc's tables), for every
// script. Characters without a case (and bad UTF-8 bytes) are kept as they
// are; no mapping changes the length in characters (so "ß" stays "ß").
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Ordinal comparison after upper-casing both sides with ToUpper.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

// Lines split at LF, CRLF or CR; no trailing empty line for a final line break.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine
