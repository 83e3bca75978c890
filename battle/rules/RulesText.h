#pragma once
// Text helpers the move text parsers need: Unicode white space (U+FEFF and
// U+200B to U+200F are not white space), and integers by the "en-US" rules.
// Private to the rules until engine/text offers the same; then they forward.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel::rules_text {

// True when the text is empty or made only of Unicode white space (UTF-8).
bool IsBlank(std::string_view text);

// The text without its leading Unicode white space.
std::string_view TrimStart(std::string_view text);

// Optional white space, an optional sign, decimal digits, optional white
// space; nothing else. Overflow fails.
std::optional<int32_t> ParseInt32(std::string_view text);

// Removes every occurrence of `word` (left to right, without rescanning).
void RemoveAll(std::string& text, std::string_view word);

}  // namespace zorbel::rules_text
