#pragma once
// UTF-8 <-> UTF-16 conversion with exact code-unit counts. Strings are UTF-8
// everywhere in the engine; UTF-16 appears only where a stored format needs it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Converts UTF-8 to UTF-16. Invalid UTF-8 yields nullopt rather than a guess.
std::optional<std::u16string> ToUtf16(std::string_view utf8);

// Converts UTF-16 to UTF-8. Unpaired surrogates yield nullopt.
std::optional<std::string> FromUtf16(std::u16string_view utf16);

// Number of UTF-16 code units the UTF-8 text takes (a character outside the
// basic plane counts two). Invalid UTF-8 yields nullopt.
std::optional<size_t> Utf16Length(std::string_view utf8);

}  // namespace engine
