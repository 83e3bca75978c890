#include "battle/BattleText.h"

#include "engine/ui/RichText.h"
#include "framework/TranslationControl.h"
#include "multiplayer/ArenaControl.h"

namespace zorbel {
namespace {

std::string Replace(std::string text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

std::string WithOpponentName(const std::string& translated) {
    const ArenaControl* arena = ArenaControl::Instance.get();
    // The name comes from a friend's device: its tags must not reach the text's markup.
    return Replace(translated, "OPPONENT_NAME", arena ? engine::EscapeRichText(arena->enemy_username) : std::string());
}

std::string WithAnimalName(const std::string& translated, const std::string& name) {
    return Replace(translated, "ANIMAL_NAME", name);
}

}  // namespace zorbel
