/*
 * Checks UTF-8 to UTF-16 conversion both ways: valid text has to give the expected number of code
 * units and come back unchanged, and malformed text has to give no result.
 */
#include "engine/text/Utf16.h"

#include <gtest/gtest.h>

namespace {

struct Utf16Case {
    const char* utf8;
    size_t units;
};

TEST(Utf16, CodeUnitCountsAndRoundTrip) {
    const Utf16Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"caf\xC3\xA9", 4},                  // é is one unit
        {"\xE2\x82\xAC", 1},                 // € is one unit
        {"\xF0\x9F\x90\xB1", 2},             // a cat face needs a surrogate pair
        {"a\r\n\tb", 5},
    };
    for (const auto& c : cases) {
        auto units = engine::Utf16Length(c.utf8);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(units) << c.utf8;
        EXPECT_EQ(*units, c.units) << c.utf8;
        auto wide = engine::ToUtf16(c.utf8);
        ASSERT_TRUE(wide);
        EXPECT_EQ(wide->size(), c.units);
        EXPECT_EQ(engine::FromUtf16(*wide), std::string(c.utf8));
    }
}

TEST(Utf16, RejectsMalformedInput) {
    EXPECT_FALSE(engine::ToUtf16("\xC3"));             // cut sequence
    EXPECT_FALSE(engine::Utf16Length("\xFF"));
    EXPECT_FALSE(engine::FromUtf16(u"\xD800"));         // lone high surrogate
    // A low surrogate with no high one before it, the counterpart of the case above.
    EXPECT_FALSE(engine::FromUtf16(std::u16string(1, char16_t(0xDC00))));
}

}  // namespace
