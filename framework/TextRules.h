#pragma once
// White space as the game's texts define it: the Unicode space separators,
// line and paragraph separators and the control characters tab to carriage
// return and U+0085. U+FEFF and U+200B to U+200F are not white space.
#include <string_view>

namespace zorbel {

// The text without white space at either end.
std::string_view Trim(std::string_view text);

// True for an empty text or one made only of white space.
inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }

}  // namespace zorbel
