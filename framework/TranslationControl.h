#pragma once
// Every visible English text goes through one of seven lookups, one per
// table. A table is loaded from its shipped file the first time it is needed
// in the current language; a text the table lacks shows in English.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "framework/TranslationTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorbel {

class TranslationControl : public engine::Component {
    ENGINE_COMPONENT(TranslationControl, engine::Component)

public:
    static inline thread_local engine::Ref<TranslationControl> Instance;

    // The fixed labels of the menus, written in English in the scene.
    std::vector<engine::Ref<engine::Text>> menu_elements_to_translate;
    std::unordered_map<engine::Ref<engine::Text>, std::string> menu_elements_to_translate_original_texts;

    void Init();
    // Takes the device language once it is one the game ships; afterwards
    // the player's own choice is never overridden.
    void TryResolveLanguageViaLocale();
    void TranslateMenuElements();
    void DeloadLanguage();
    // Reads one table file of the current language ("" for the general table).
    TranslationTable LoadFile(std::string_view suffix);

    static void Reflect(engine::TypeBuilder<TranslationControl>& type);

private:
    // Texts are looked up only through the free functions below, which also
    // answer while no translations are bound.
    friend std::string Translated(const std::string& english);
    friend std::string TranslatedAnimal(const std::string& animal);
    friend std::string TranslatedArena(const std::string& english);
    friend std::string TranslatedTrade(const std::string& english);
    friend std::string TranslatedShiny(const std::string& english);
    friend std::string TranslatedAchieves(const std::string& english);
    friend std::string TranslatedRewards(const std::string& english);

    enum class Table { simple, achieves, animals, arena, rewards, shiny, trade, count };
    std::string Translate(Table table, const std::string& original_text);
    static std::string TranslatedIn(Table table, const std::string& english);

    // Not loaded until first needed in the current language.
    std::array<std::optional<TranslationTable>, static_cast<std::size_t>(Table::count)> tables_;
};

// The current language's text for an English one of the general table, or of
// the table named (animal names, the arena's texts, ...); the English text itself while no
// translations are bound (before start-up has bound them, or once the scene
// is gone).
std::string Translated(const std::string& english);
std::string TranslatedAnimal(const std::string& animal);
std::string TranslatedArena(const std::string& english);
std::string TranslatedTrade(const std::string& english);
std::string TranslatedShiny(const std::string& english);
std::string TranslatedAchieves(const std::string& english);
std::string TranslatedRewards(const std::string& english);

}  // namespace zorbel
