#include "engine/text/Text.h"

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

TEST(Text, IgnoringCase) {
    EXPECT_TRUE(engine::EqualsIgnoreCase("Arena_New", "arena_new"));
    EXPECT_FALSE(engine::EqualsIgnoreCase("arena", "arena_new"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("Bobcat x Lion", "BOBCAT"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("\xC3\x89l\xC3\xA9phant", "\xC3\xA9L\xC3\x89"));
    EXPECT_TRUE(engine::ContainsIgnoreCase("anything", ""));
    EXPECT_FALSE(engine::ContainsIgnoreCase("lion", "lioness"));
}

}  // namespace
