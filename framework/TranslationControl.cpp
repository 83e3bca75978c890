/*
 * Looks up English texts in the table files of the stored language and applies them to the menu
 * labels. The free functions go through TranslatedIn to the bound instance, whose Translate loads
 * a table on first use. The cached tables don't record their language, so after a change of "lang"
 * DeloadLanguage must run before TranslateMenuElements, or the old language's texts are shown
 * again.
 */
#include "framework/TranslationControl.h"

#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "framework/LogError.h"
#include "framework/ResourceControl.h"
#include "framework/SettingsLabels.h"

namespace zorbel {
namespace {

// Indexed by the Table enum, so both must keep the same order; the empty first suffix belongs to
// the general table.
constexpr std::array<std::string_view, 7> kSuffixes = {"", "achieves", "animals", "arena", "rewards", "shiny", "trade"};

std::string StoredLanguage() { return engine::World::Current().prefs().GetString("lang", ""); }

}  // namespace

void TranslationControl::Reflect(engine::TypeBuilder<TranslationControl>& type) {
    type.Field("menu_elements_to_translate", &TranslationControl::menu_elements_to_translate);
}

std::string TranslationControl::Translate(Table table, const std::string& original_text) {
    const std::string lang = StoredLanguage();
    // English is the key text itself, so no file is loaded for it.
    if (lang.empty() || lang == "english") return original_text;
    auto& loaded = tables_[static_cast<std::size_t>(table)];
    if (!loaded) loaded = LoadFile(kSuffixes[static_cast<std::size_t>(table)]);
    return loaded->Translate(original_text);
}

std::string TranslationControl::TranslatedIn(Table table, const std::string& english) {
    TranslationControl* translations = Instance.get();
    return translations ? translations->Translate(table, english) : english;
}

std::string Translated(const std::string& english) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::simple, english);
}
std::string TranslatedAnimal(const std::string& animal) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::animals, animal);
}
std::string TranslatedArena(const std::string& english) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::arena, english);
}
std::string TranslatedTrade(const std::string& english) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::trade, english);
}
std::string TranslatedShiny(const std::string& english) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::shiny, english);
}
std::string TranslatedAchieves(const std::string& english) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::achieves, english);
}
std::string TranslatedRewards(const std::string& english) {
    return TranslationControl::TranslatedIn(TranslationControl::Table::rewards, english);
}

TranslationTable TranslationControl::LoadFile(std::string_view suffix) {
    // An unknown language, like an unbound loader below, gives an empty table that answers with
    // the English text. Translate keeps that table until DeloadLanguage.
    const auto base = LanguageFileBase(StoredLanguage());
    if (!base) return {};
    const std::string file_name = TranslationFileName(*base, suffix);
    bool file_exists = false;
    std::vector<std::string> lines;
    if (auto* resources = ResourceControl::Instance.get()) lines = resources->GetTextFileLines(file_name, file_exists);
    engine::Debug::Log("Loaded: " + file_name);
    return TranslationTable::Parse(lines, [](std::string line) { LogError(std::move(line)); });
}

// Must run before the first TranslateMenuElements: it records the labels' texts as lookup keys,
// and a label already translated would be recorded in the wrong language.
void TranslationControl::Init() {
    for (const auto& element : menu_elements_to_translate) {
        if (element) menu_elements_to_translate_original_texts[element] = element->text();
    }
    TryResolveLanguageViaLocale();
}

void TranslationControl::TryResolveLanguageViaLocale() {
    auto& world = engine::World::Current();
    auto& prefs = world.prefs();
    if (prefs.GetInt("detect_language_initial2", 0) == 1) return;
    const auto lang = LanguageForDeviceCode(engine::ToUpper(world.device().language));
    // The flag stays unset for a language that isn't shipped, so detection is tried again at the
    // next call.
    if (!lang) return;
    prefs.SetString("lang", std::string(*lang));
    prefs.SetInt("detect_language_initial2", 1);
}

void TranslationControl::TranslateMenuElements() {
    // Starts from the recorded English, not the text on show, so one translation can follow
    // another.
    for (const auto& [element, english] : menu_elements_to_translate_original_texts) {
        if (element) element->SetText(Translate(Table::simple, english));
    }
    RedrawSettingsLabels(settings_labels_t::all);
}

void TranslationControl::DeloadLanguage() {
    for (auto& table : tables_) table.reset();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::TranslationControl);
