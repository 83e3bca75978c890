#include "engine/ui/TextMetric.h"

#include <gtest/gtest.h>

namespace {

using engine::LayoutText;
using engine::TextLayoutOptions;

TEST(TextMetric, SizesFollowTheFontSize) {
    struct Case {
        const char* markup;
        float font_size;
        float width;
        float height;
    };
    const Case cases[] = {
        {"", 40, 0, 0},
        {"abcd", 40, 80, 48},                       // 0.5 x size per character, 1.2 x size per line
        {"<b>ab</b><color=red>cd</color>", 40, 80, 48},  // tags take no room
        {"ab\ncdef", 40, 80, 96},
        {"ab\n", 40, 40, 96},                       // a final line break starts an empty line
        {"<size=100>ab</size>cd", 40, 140, 120},    // the largest size sets the line height
        {"<size=50%>abcd</size>", 40, 40, 24},
        {"<size=50>Head\n\nBody</size>", 20, 100, 180},  // the empty line keeps size 50
        {"a<sprite=0>b", 40, 80, 48},               // a sprite is one size wide
        {"\xC3\xA9t\xC3\xA9", 10, 15, 12},          // characters, not bytes
    };
    for (const auto& c : cases) {
        auto layout = LayoutText(c.markup, TextLayoutOptions{c.font_size});
        EXPECT_FLOAT_EQ(layout.width, c.width) << c.markup;
        EXPECT_FLOAT_EQ(layout.height, c.height) << c.markup;
    }
}

TEST(TextMetric, WrapsAtSpacesWithinTheWidth) {
    struct Case {
        const char* markup;
        float wrap_width;
        std::vector<float> line_widths;
    };
    // Font size 10: 5 units per character.
    const Case cases[] = {
        {"aaa bbb ccc", 100, {55}},
        {"aaa bbb ccc", 30, {15, 15, 15}},
        {"aaa bbb ccc", 35, {35, 15}},              // exactly full; the space after it hangs
        {"aaa bbb ccc", 40, {35, 15}},
        {"aaaaaaaa bb", 20, {40, 10}},              // a long word overflows on its own line
        {"aa bb\ncc dd", 30, {25, 25}},
        {"aa  bb", 15, {15, 10}},                   // only the space it breaks at is dropped
        {"aa bb", 0, {25}},                         // no width: no wrapping
    };
    for (const auto& c : cases) {
        TextLayoutOptions options{10, c.wrap_width};
        auto layout = LayoutText(c.markup, options);
        std::vector<float> widths;
        for (const auto& line : layout.lines) widths.push_back(line.width);
        EXPECT_EQ(widths, c.line_widths) << c.markup << " in " << c.wrap_width;
        EXPECT_FLOAT_EQ(layout.height, 12.0f * c.line_widths.size()) << c.markup;
    }
}

TEST(TextMetric, GlyphBoxesAnswerWhichLinkIsUnderAPoint) {
    // Font size 10: characters 5 wide, lines 12 high.
    const char* markup = "Read the <link=\"terms\">Terms</link> and\nthe <link=\"privacy\">Privacy Policy</link>.";
    TextLayoutOptions options{10};
    auto layout = LayoutText(markup, options);
    ASSERT_EQ(layout.lines.size(), 2u);
    struct Case {
        float x, y;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {2, 5, std::nullopt},       // "R"
        {45, 5, "terms"},           // "T" starts at 9 x 5
        {69.9f, 11.9f, "terms"},    // inside "s"
        {70, 5, std::nullopt},      // the space after
        {20, 17, "privacy"},        // "P" at 4 x 5 on the second line
        {20, 24, std::nullopt},     // below the text
        {-1, 5, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(layout.LinkAt(c.x, c.y), c.link) << c.x << "," << c.y;

    const auto& p = layout.glyphs[layout.text.links[1].first_glyph];
    EXPECT_EQ(p.character, U'P');
    EXPECT_EQ(p.line, 1);
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 12);
}

TEST(TextMetric, AlignmentMovesLinesWithinTheWidth) {
    TextLayoutOptions options{10, 50, engine::HorizontalAlignment::Center};
    auto layout = LayoutText("<link=x>ab</link>\nabcd", options);
    EXPECT_FLOAT_EQ(layout.glyphs[0].x, 20);
    EXPECT_FLOAT_EQ(layout.glyphs[3].x, 15);
    EXPECT_EQ(layout.LinkAt(21, 1), "x");
    EXPECT_EQ(layout.LinkAt(1, 1), std::nullopt);
    options.alignment = engine::HorizontalAlignment::Right;
    EXPECT_FLOAT_EQ(LayoutText("ab", options).glyphs[0].x, 40);
}

}  // namespace
