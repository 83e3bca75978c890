#pragma once
// The battle's texts: the opponent's or an animal's name put into a sentence
// (translations come from framework/TranslationControl.h).
#include <string>

namespace zorbel {

// Replaces "OPPONENT_NAME" with the arena's enemy_username, escaped for rich text; the rest stays.
std::string WithOpponentName(const std::string& translated);
// Replaces "ANIMAL_NAME" with `name`.
std::string WithAnimalName(const std::string& translated, const std::string& name);

}  // namespace zorbel
