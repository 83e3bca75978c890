/*
 * Runs markup through the rich-text parser and checks what comes out: visible text, styled runs,
 * link ranges and the glyph count. Positions are counted in glyphs, where a character or a sprite
 * takes one each, so they are not byte offsets. Runs and links are read by index in markup order,
 * so a tag added to a test string shifts the indexes checked below it. The last test puts escaped
 * text inside live markup and expects it back letter for letter.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ParseRichText;

TEST(RichText, StripsTagsToTheVisibleText) {
    struct Case {
        const char* markup;
        const char* visible;
    };
    // A tag vanishes only when it is complete and its value can be read. An unknown name, a bad
    // value or a missing > leaves the characters in the text, while a known closer is dropped even
    // with nothing open.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>Facts</b>: <color=#4C3D82>12</color>", "Facts: 12"},
        {"<size=50>Head\n\nBody</size>", "Head\n\nBody"},
        {"<B><U>Terms</U></B>", "Terms"},
        {"<link=\"https://x.test/terms\"><b><u>Terms</u></b></link> and <link>P</link>", "Terms and P"},
        {"Tap <sprite=\"emoji_sheet\" name=\"emoji_sheet_1\">!", "Tap !"},
        {"a < b and c > d", "a < b and c > d"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},        // not tags: shown as they stand
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},        // a bad colour is no tag; the closer is dropped
        {"<size=big>x", "<size=big>x"},
        {"<<b>x</b>", "<x"},
        {"</b>x</i>", "x"},
        {"<b", "<b"},
        {"<noparse><b>x</b></noparse>", "<b>x</b>"},
        {"<noparse>open", "open"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::StripRichText(c.markup), c.visible) << c.markup;
}

TEST(RichText, RunsCarryStyles) {
    // Each letter ends up in a run of its own, because a tag stands between any two of them. That
    // makes run i start at glyph i, which the first_glyph check relies on.
    auto text = ParseRichText("a<b>b<i>c</i></b><color=red>d<size=50>e<size=50%>f</size></size></color><u>g</u>");
    ASSERT_EQ(text.runs.size(), 7u);
    EXPECT_EQ(text.runs[0].text, "a");
    EXPECT_FALSE(text.runs[0].bold);
    EXPECT_TRUE(text.runs[1].bold);
    EXPECT_TRUE(text.runs[2].bold && text.runs[2].italic);
    EXPECT_EQ(text.runs[3].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(text.runs[3].size);
    // The argument is the size of the surrounding text. A fixed size ignores it, so 36 gives 50;
    // the nested 50% then takes half of that 50, not half of 36, which would be 18.
    EXPECT_EQ(text.runs[4].FontSize(36), 50);
    EXPECT_EQ(text.runs[5].FontSize(36), 25);  // half of the size in effect
    EXPECT_EQ(text.runs[5].first_glyph, 5u);
    EXPECT_FALSE(text.runs[6].color);
    EXPECT_TRUE(text.runs[6].underline);
    EXPECT_EQ(text.glyph_count, 7u);
}

TEST(RichText, LinksAndSpritesTakeGlyphs) {
    // The runs are "Get ", a sprite, a space, the linked word, "x", a sprite and "open", numbered
    // 0 to 6. The links cover glyphs 6 to 9, 9 to 10 and 11 to 15, each end being one past the
    // last glyph.
    auto text = ParseRichText(
        "Get <sprite=\"token_sheet\" name=\"token_sheet_0\"> <link=\"a\">\xC3\xA9t\xC3\xA9</link><link>x</link>"
        "<sprite=2><link=b>open");
    ASSERT_EQ(text.links.size(), 3u);
    EXPECT_EQ(text.links[0].id, "a");
    EXPECT_EQ(text.links[0].first_glyph, 6u);  // "Get " is 4, the sprite 1, the space 1
    EXPECT_EQ(text.links[0].end_glyph, 9u);    // three characters, not six bytes
    EXPECT_EQ(text.links[1].id, "");
    EXPECT_EQ(text.links[2].id, "b");
    EXPECT_EQ(text.links[2].end_glyph, text.glyph_count);  // an open link ends with the text

    const auto& sprite = text.runs[1];
    EXPECT_TRUE(sprite.is_sprite);
    EXPECT_EQ(sprite.sprite_sheet, "token_sheet");
    EXPECT_EQ(sprite.sprite_name, "token_sheet_0");
    EXPECT_EQ(sprite.first_glyph, 4u);
    EXPECT_EQ(text.runs[3].link, 0);
    const auto& indexed = text.runs[5];
    EXPECT_TRUE(indexed.is_sprite);
    EXPECT_EQ(indexed.sprite_index, 2);
    // Sprites add a glyph but no text, so the spaces on both sides of the first one meet here.
    EXPECT_EQ(text.visible_text, "Get  \xC3\xA9t\xC3\xA9xopen");
}

TEST(RichText, EscapedOutsideTextShowsExactlyAndNeverLinks) {
    // The entries ending in < matter because more text follows: an unescaped < could pair with the
    // > of the closing tag after the name.
    const char* hostile[] = {
        "<link=\"https://evil.test\">Tap here</link>",
        "<size=500><color=#000000>",
        "</noparse><link=x>gotcha</link>",
        "</NoParse><b>x",
        "<noparse></noparse></noparse>",
        "a<",
        "<",
    };
    for (const char* name : hostile) {
        const std::string joined = "<b>" + engine::EscapeRichText(name) + " has joined you.</b>";
        auto text = ParseRichText(joined);
        EXPECT_EQ(text.visible_text, std::string(name) + " has joined you.") << name;
        EXPECT_TRUE(text.links.empty()) << name;
        for (const auto& run : text.runs) {
            EXPECT_TRUE(run.bold) << name;  // the name closes nothing around it
            EXPECT_FALSE(run.size) << name;
        }
    }
    EXPECT_EQ(engine::EscapeRichText("Bob & Alice"), "Bob & Alice");  // nothing to escape
}

}  // namespace
