/*
 * Holds the list of shipped languages and the parsed form of a translation file. A stored language
 * value leads to a file base name, that name and a suffix to a path, and the lines read from there
 * go through Parse into a table that Translate searches.
 */
#include "framework/TranslationTable.h"

#include "engine/text/Text.h"

namespace zorbel {

const std::vector<Language>& TranslatedLanguages() {
    static const std::vector<Language> languages = {
        {"portuguese", "Portuguese", "PT"}, {"spanish", "Spanish", "ES"},
        {"indonesian", "Indonesian", "ID"}, {"vietnamese", "Vietnamese", "VI"},
        {"french", "French", "FR"},         {"italian", "Italian", "IT"},
        {"hindi", "Hindi", "HI"},
    };
    return languages;
}

std::optional<std::string_view> LanguageFileBase(std::string_view lang) {
    for (const auto& language : TranslatedLanguages()) {
        if (language.lang == lang) {
            return language.file_base;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> LanguageForDeviceCode(std::string_view upper_code) {
    if (upper_code == "EN") {
        return "english";
    }
    for (const auto& language : TranslatedLanguages()) {
        if (language.device_code == upper_code) {
            return language.lang;
        }
    }
    return std::nullopt;
}

std::string TranslationFileName(std::string_view file_base, std::string_view suffix) {
    std::string name = "Languages/";
    name += file_base;
    if (!suffix.empty()) {
        name += '_';
        name += suffix;
    }
    name += ".txt";
    return name;
}

TranslationTable TranslationTable::Parse(const std::vector<std::string>& lines,
                                         const std::function<void(std::string)>& log_error) {
    TranslationTable table;
    std::optional<std::string> pending_key;
    // Lines "Play", "", "Jouer" make one entry, Play -> Jouer. Because texts pair up by position,
    // one missing translation shifts every pair after it.
    for (const auto& line : lines) {
        if (engine::IsEmptyOrWhiteSpace(line)) {
            continue;
        }
        std::string text(engine::Trim(line));
        if (!pending_key) {
            pending_key = std::move(text);
            continue;
        }
        // emplace leaves an existing entry untouched, which is how the first translation wins. The
        // key is copied, so it's still intact for the message.
        if (!table.entries_.emplace(*pending_key, std::move(text)).second && log_error) {
            log_error("ERROR: DUPLICATE ENTRY '" + *pending_key + "'");
        }
        pending_key.reset();
    }
    return table;
}

// Without a match the result refers to the argument itself, so it must not outlive either the
// argument or the table.
const std::string& TranslationTable::Translate(const std::string& original_text) const {
    auto found = entries_.find(original_text);
    return found == entries_.end() ? original_text : found->second;
}

}  // namespace zorbel
