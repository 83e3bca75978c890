/*
 * Feeds small line lists to TranslationTable::Parse and checks what the resulting table
 * translates, then checks the helpers that map language names and device codes to file names. The
 * parsing tests go through ParseLines, which returns the table together with the reported errors
 * so that a test can check both. Translate hands back its argument when there is no entry, so an
 * unchanged string in an expectation means a missing entry.
 */
#include "framework/TranslationTable.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

struct Parsed {
    TranslationTable table;
    std::vector<std::string> errors;
};

Parsed ParseLines(const std::vector<std::string>& lines) {
    Parsed parsed;
    parsed.table = TranslationTable::Parse(lines, [&](std::string line) { parsed.errors.push_back(std::move(line)); });
    return parsed;
}

TEST(TranslationTable, ReadsAlternatingLines) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    // The asset loader's split of "a\r\nb" keeps an empty piece between CR and LF.
    const Case cases[] = {
        {"plain", {"Please wait.", "Veuillez patienter.", "OKAY", "D'ACCORD"}},
        {"crlf", {"Please wait.", "", "Veuillez patienter.", "", "OKAY", "", "D'ACCORD", ""}},
        {"blank separators", {"", "Please wait.", "Veuillez patienter.", "  \t", "", "OKAY", "D'ACCORD", ""}},
        {"surrounding space", {"  Please wait. ", "\tVeuillez patienter.\xC2\xA0", "OKAY", "D'ACCORD"}},
        {"odd count", {"Please wait.", "Veuillez patienter.", "OKAY", "D'ACCORD", "Dangling"}},
    };
    for (const auto& c : cases) {
        auto parsed = ParseLines(c.lines);
        // Each case holds the same two pairs once blank lines are dropped and the rest trimmed:
        // "crlf" has 8 lines, 4 of them blank, which leaves 4 texts and 2 entries.
        EXPECT_EQ(parsed.table.size(), 2u) << c.name;
        EXPECT_EQ(parsed.table.Translate("Please wait."), "Veuillez patienter.") << c.name;
        EXPECT_EQ(parsed.table.Translate("OKAY"), "D'ACCORD") << c.name;
        // Only the last case contains this line; having no partner, it is dropped without an
        // error.
        EXPECT_EQ(parsed.table.Translate("Dangling"), "Dangling") << c.name;
        EXPECT_TRUE(parsed.errors.empty()) << c.name;
    }
}

TEST(TranslationTable, LookupIsExactAndFirstDuplicateWins) {
    auto parsed = ParseLines({"Hello", "Bonjour", "Hello", "Salut", "Bye", "Au revoir"});
    EXPECT_EQ(parsed.table.Translate("Hello"), "Bonjour");
    EXPECT_EQ(parsed.table.Translate("Bye"), "Au revoir");
    EXPECT_EQ(parsed.errors, std::vector<std::string>{"ERROR: DUPLICATE ENTRY 'Hello'"});
    // Parse trims its lines but Translate does not trim its argument, so a trailing space misses
    // the entry.
    EXPECT_EQ(parsed.table.Translate("Hello "), "Hello ");
    EXPECT_EQ(parsed.table.Translate("hello"), "hello");
}

TEST(TranslationTable, KeepsZeroWidthCharactersThatAreNotWhiteSpace) {
    // U+FEFF (a byte-order mark left at the start of a file) is no white space.
    auto parsed = ParseLines({"\xEF\xBB\xBFHello", "Bonjour"});
    // The mark stays part of the key, so the bare word finds nothing.
    EXPECT_EQ(parsed.table.Translate("Hello"), "Hello");
    EXPECT_EQ(parsed.table.Translate("\xEF\xBB\xBFHello"), "Bonjour");
}

TEST(TranslationTable, LanguagesAndFileNames) {
    EXPECT_EQ(LanguageFileBase("french"), "French");
    EXPECT_EQ(LanguageFileBase("hindi"), "Hindi");
    // English has no file base, just like an empty name.
    EXPECT_FALSE(LanguageFileBase("english"));
    EXPECT_FALSE(LanguageFileBase(""));
    EXPECT_FALSE(LanguageFileBase("German"));
    EXPECT_EQ(LanguageForDeviceCode("EN"), "english");
    EXPECT_EQ(LanguageForDeviceCode("VI"), "vietnamese");
    EXPECT_FALSE(LanguageForDeviceCode("DE"));
    // An empty second argument leaves out the underscore as well.
    EXPECT_EQ(TranslationFileName("French", ""), "Languages/French.txt");
    EXPECT_EQ(TranslationFileName("French", "trade"), "Languages/French_trade.txt");
}

}  // namespace
}  // namespace zorbel
