/*
 * Deletes a word from a text in one pass over the original, so taking "ab" out of "aabb" leaves
 * "ab".
 */
#include "battle/rules/RulesText.h"

#include <utility>

namespace zorbel::rules_text {

void RemoveAll(std::string& text, std::string_view word) {
    if (word.empty()) return;
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        result.append(text, from, at - from);
        from = at + word.size();
    }
    // Still 0 only when nothing matched; the text is then left untouched.
    if (from == 0) return;
    result.append(text, from, std::string::npos);
    text = std::move(result);
}

}  // namespace zorbel::rules_text
