#include "engine/text/Text.h"

#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, WhiteSpaceSet) {
    for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028, 0x2029,
                       0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(engine::IsWhiteSpace(c)) << std::hex << uint32_t(c);
    }
    // The zero-width characters are content, and so are the near misses.
    for (char32_t c : {0x00, 0x08, 0x0E, 0x1F, 0x21, 0x84, 0x86, 0x180E, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x2060,
                       0xFEFF, 0x3001}) {
        EXPECT_FALSE(engine::IsWhiteSpace(c)) << std::hex << uint32_t(c);
    }
}

TEST(Text, TrimAndBlankTests) {
    struct Case {
        const char* text;
        const char* trimmed;
        bool blank;
    };
    const Case cases[] = {
        {"", "", true},
        {" \t\r\n", "", true},
        {"\xC2\xA0" "a b" "\xE3\x80\x80", "a b", false},          // no-break and ideographic spaces
        {"\xEF\xBB\xBF" " x ", "\xEF\xBB\xBF" " x", false},      // a byte order mark is kept
        {"\xE2\x80\x8B", "\xE2\x80\x8B", false},                 // so is a zero-width space
        {" \xE2\x80\xA8", "", true},                            // line separator
        {" \xC3 ", "\xC3", false},                              // a broken byte is content
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Trim(c.text), c.trimmed) << testing::PrintToString(c.text);
        EXPECT_EQ(engine::IsEmptyOrWhiteSpace(c.text), c.blank) << testing::PrintToString(c.text);
    }
    EXPECT_EQ(engine::TrimStart("  a  "), "a  ");
    EXPECT_EQ(engine::TrimEnd("  a  "), "  a");
}

TEST(Text, CaseMapping) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"bobcat 42", "BOBCAT 42"},
        {"\xC3\xA9l\xC3\xA9phant", "\xC3\x89L\xC3\x89PHANT"},                      // éléphant
        {"\xC5\x82\xC3\xB3\xC5\xBC\xC5\x9B", "\xC5\x81\xC3\x93\xC5\xBB\xC5\x9A"},  // łóżś
        {"\xC4\x91\xE1\xBB\x93ng \xC6\xB0", "\xC4\x90\xE1\xBB\x92NG \xC6\xAF"},    // đồng ư
        {"\xCE\xB1\xCF\x89", "\xCE\x91\xCE\xA9"},                                  // αω
        {"\xD0\xB6\xD1\x91", "\xD0\x96\xD0\x81"},                                  // жё
        {"\xC3\xBF", "\xC5\xB8"},                                                  // ÿ Ÿ
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ToUpper(c.lower), c.upper) << c.lower;
        EXPECT_EQ(engine::ToLower(c.upper), c.lower) << c.upper;
    }
    // Kept as they are: no case, no one-to-one mapping, broken bytes.
    for (const char* same : {"\xC3\x97\xC3\xB7", "\xC3\x9F", "\xE0\xA4\x95", "\xFF" "a"}) {
        EXPECT_EQ(engine::ToLower(engine::ToUpper(same)), engine::ToLower(same));
        EXPECT_EQ(engine::ToUpper(same).size(), std::string(same).size());
    }
    EXPECT_EQ(engine::ToUpper("\xFF" "a"), "\xFF" "A");
}

// Every letter pair of the scripts the game's languages are written in
// (Latin with the French, Spanish, Portuguese, Italian and Vietnamese
// letters), and of Greek and Cyrillic: runs of upper-case letters, each
// with its lower case `offset` code points on, every `step`.
TEST(Text, CaseMappingOfTheLanguagesLetters) {
    struct Run {
        char32_t first_upper;
        int count;
        int offset;
        int step;
    };
    const Run runs[] = {
        {U'A', 26, 32, 1},     {0xC0, 23, 32, 1},     {0xD8, 7, 32, 1},      // ASCII, Latin-1
        {0x100, 24, 1, 2},     {0x132, 3, 1, 2},      {0x139, 8, 1, 2},      // Latin Extended-A
        {0x14A, 23, 1, 2},     {0x179, 3, 1, 2},      {0x178, 1, 0xFF - 0x178, 1},
        {0x1A0, 1, 1, 2},      {0x1AF, 1, 1, 2},                             // Vietnamese horned o and u
        {0x1E00, 75, 1, 2},    {0x1EA0, 48, 1, 2},                           // Latin Extended Additional
        {0x391, 17, 32, 1},    {0x3A3, 7, 32, 1},                            // Greek
        {0x410, 32, 32, 1},    {0x400, 16, 80, 1},                           // Cyrillic
    };
    for (const Run& run : runs) {
        for (int i = 0; i < run.count; ++i) {
            const char32_t upper = run.first_upper + static_cast<char32_t>(i * run.step);
            const char32_t lower = upper + static_cast<char32_t>(run.offset);
            EXPECT_EQ(engine::ToUpper(lower), upper) << std::hex << uint32_t(lower);
            EXPECT_EQ(engine::ToLower(upper), lower) << std::hex << uint32_t(upper);
            EXPECT_EQ(engine::ToUpper(upper), upper) << std::hex << uint32_t(upper);
            EXPECT_EQ(engine::ToLower(lower), lower) << std::hex << uint32_t(lower);
        }
    }
    // One way only: dotless i, long s and final sigma have no lower case of
    // their own, dotted capital I none of its own upper case.
    const std::pair<char32_t, char32_t> uppers[] = {{0x131, U'I'}, {0x17F, U'S'}, {0x3C2, 0x3A3}};
    for (const auto& [c, upper] : uppers) EXPECT_EQ(engine::ToUpper(c), upper) << std::hex << uint32_t(c);
    EXPECT_EQ(engine::ToLower(0x130), U'i');
    // Kept: signs, sharp s (no one-character capital), Devanagari letters,
    // digits and vowel signs, and the stand-in for a broken byte.
    for (char32_t c : {U'1', U'_', char32_t{0xD7}, char32_t{0xF7}, char32_t{0xDF}, char32_t{0x915}, char32_t{0x93F},
                       char32_t{0x966}, engine::kInvalidUtf8}) {
        EXPECT_EQ(engine::ToUpper(c), c) << std::hex << uint32_t(c);
        EXPECT_EQ(engine::ToLower(c), c) << std::hex << uint32_t(c);
    }
}

// Word characters as regular expressions count them: letters, non-spacing
// marks, decimal digits and connector punctuation of every script.
TEST(Text, WordCharacters) {
    for (char32_t c : {U'0', U'9', U'A', U'z', U'_', char32_t{0xAA}, char32_t{0xE9}, char32_t{0xDF}, char32_t{0x1A1},
                       char32_t{0x1EF1}, char32_t{0x2B0}, char32_t{0x301}, char32_t{0x3B1}, char32_t{0x436},
                       char32_t{0x915}, char32_t{0x94D}, char32_t{0x966}, char32_t{0x203F}, char32_t{0x4E2D},
                       char32_t{0x1D7CE}}) {
        EXPECT_TRUE(engine::IsWordCharacter(c)) << std::hex << uint32_t(c);
    }
    // Not: blanks, punctuation, spacing marks (Devanagari vowel signs), other
    // numbers, format characters, symbols, unassigned and broken ones.
    for (char32_t c : {U' ', U'.', U')', U'-', char32_t{0xA0}, char32_t{0xB2}, char32_t{0x903}, char32_t{0x93E},
                       char32_t{0x964}, char32_t{0x216B}, char32_t{0x200C}, char32_t{0xFEFF}, char32_t{0xFFFD},
                       char32_t{0x1F600}, char32_t{0x378}, char32_t{0x10FFFF}, engine::kInvalidUtf8}) {
        EXPECT_FALSE(engine::IsWordCharacter(c)) << std::hex << uint32_t(c);
    }
}

TEST(Text, IgnoringCase) {
    EXPECT_TRUE(engine::EqualsIgnoreCase("Arena_New", "arena_new"));
    EXPECT_FALSE(engine::EqualsIgnoreCase("arena", "arena_new"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("Bobcat x Lion", "BOBCAT"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("\xC3\x89l\xC3\xA9phant", "\xC3\xA9L\xC3\x89"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("anything", ""));
    EXPECT_FALSE(engine::ContainsIgnoreCase("lion", "lioness"));
}

}  // namespace
