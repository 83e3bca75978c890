#pragma once
// One translation table (English text -> translated text) and the languages
// the game ships. Plain data: TranslationControl loads the files through the
// asset loader and keeps one table per lookup.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

struct Language {
    std::string_view lang;         // the stored "lang" value
    std::string_view file_base;    // base name of its table files
    std::string_view device_code;  // upper-cased ISO 639-1 code of the device language
};

// Every language with table files. English ("" or "english") has none: it is
// the source text.
const std::vector<Language>& TranslatedLanguages();

// The file base name for a stored "lang" value; nullopt for English and for
// values the game does not know.
std::optional<std::string_view> LanguageFileBase(std::string_view lang);

// The "lang" value a device language selects ("EN" selects "english");
// nullopt for a language the game does not ship.
std::optional<std::string_view> LanguageForDeviceCode(std::string_view upper_code);

// "Languages/French.txt" for the general table, "Languages/French_trade.txt"
// for the one with suffix "trade".
std::string TranslationFileName(std::string_view file_base, std::string_view suffix);

class TranslationTable {
public:
    // Reads the lines of a table file: blank lines are skipped, the others
    // alternate an English text and its translation, both trimmed. A repeated
    // English text keeps its first translation and is reported through
    // `log_error`; a last text without translation is dropped.
    static TranslationTable Parse(const std::vector<std::string>& lines,
                                  const std::function<void(std::string)>& log_error);

    // The translation of exactly `original_text`, or the text itself.
    const std::string& Translate(const std::string& original_text) const;

    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace zorbel
