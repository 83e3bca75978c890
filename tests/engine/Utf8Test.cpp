#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string Replacements(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += kReplacement;
    return out;
}

TEST(Utf8, DecodesOneCharacterAtATime) {
    struct Case {
        const char* text;
        char32_t code_point;
        size_t length;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},            // é
        {"\xE2\x82\xAC", 0x20AC, 3},      // €
        {"\xF0\x9F\x98\x80", 0x1F600, 4},  // an emoji
        {"\xEF\xBB\xBF", 0xFEFF, 3},      // a byte-order mark is a character
        {"\xE2\x82", engine::kInvalidUtf8, 1},
        {"\x80", engine::kInvalidUtf8, 1},
    };
    for (const auto& c : cases) {
        const engine::Utf8Char decoded = engine::DecodeUtf8(c.text, 0);
        EXPECT_EQ(decoded.code_point, c.code_point) << testing::PrintToString(c.text);
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.text);
        if (c.code_point == engine::kInvalidUtf8) continue;
        std::string encoded;
        engine::AppendUtf8(encoded, c.code_point);
        EXPECT_EQ(encoded, c.text);
    }
}

// Each byte that starts no character becomes one U+FFFD; what is valid
// around it is kept.
TEST(Utf8, ReplacesEachBrokenByte) {
    struct Case {
        const char* text;
        std::string replaced;
    };
    const Case cases[] = {
        {"", ""},
        {"plain \xC3\xA9\xF0\x9F\x98\x80", "plain \xC3\xA9\xF0\x9F\x98\x80"},
        {"\xEF\xBB\xBF" "x", "\xEF\xBB\xBF" "x"},
        {"\xC3", Replacements(1)},                              // cut short at the end
        {"\xC3(", Replacements(1) + "("},                       // cut short by a character
        {"\xE2\x82", Replacements(2)},
        {"\xE2\x82" "A", Replacements(2) + "A"},
        {"\xF0\x9F\x98", Replacements(3)},
        {"\x80\xBF", Replacements(2)},                          // continuation bytes alone
        {"\xC0\x80", Replacements(2)},                          // an over-long NUL
        {"\xE0\x80\xAF", Replacements(3)},                      // an over-long "/"
        {"\xED\xA0\x80", Replacements(3)},                      // a surrogate
        {"\xF4\x90\x80\x80", Replacements(4)},                  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", Replacements(5)},              // a five-byte form
        {"\xFE\xFF", Replacements(2)},
        {"a\xFF" "b\xC3\xA9\xE2\x82", "a" + Replacements(1) + "b\xC3\xA9" + Replacements(2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ReplacedInvalidUtf8(c.text), c.replaced) << testing::PrintToString(c.text);
    }
}

}  // namespace
