#pragma once
// A string helper of the move text grammar.
#include <string>
#include <string_view>

namespace zorbel::rules_text {

// Removes every occurrence of `word` (left to right, without rescanning).
void RemoveAll(std::string& text, std::string_view word);

}  // namespace zorbel::rules_text
