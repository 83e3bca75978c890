#pragma once
// Stepping through UTF-8 one character at a time. Text from outside may hold
// broken sequences; each bad byte is then a character of its own (so nothing
// is lost when text is copied through) that matches no class or case.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Char {
    char32_t code_point;  // kInvalidUtf8 for a bad byte
    size_t length;        // bytes taken, at least 1
};

inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// The character starting at byte `at` (which must be < text.size()).
Utf8Char DecodeUtf8(std::string_view text, size_t at);

void AppendUtf8(std::string& out, char32_t code_point);

// The text with each byte that starts no character replaced by U+FFFD, as a
// decoder reads outside text: a sequence cut short or over-long gives one
// U+FFFD per byte.
std::string ReplacedInvalidUtf8(std::string_view text);

}  // namespace engine
