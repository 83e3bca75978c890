#pragma once
// The battle's texts: the arena and plain translation tables (English when
// no translation service runs) and the opponent's name put into a sentence.
#include <string>

namespace zorbel {

std::string TranslateArena(const std::string& text);
std::string TranslateSimple(const std::string& text);
// Replaces "OPPONENT_NAME" with the arena's enemy_username, escaped for rich text; the rest stays.
std::string WithOpponentName(const std::string& translated);
// Replaces "ANIMAL_NAME" with `name`.
std::string WithAnimalName(const std::string& translated, const std::string& name);

}  // namespace zorbel
