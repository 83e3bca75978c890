/*
 * Checks colours on their way between text, floats and bytes, as well as the sRGB curve and
 * blending. Parsing is strict, while output clamps channels to 0..1 and rounds to the nearest
 * byte.
 */
#include "engine/graphics/Color.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Color32;

TEST(Color, ParsesHtmlColors) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Short forms double each digit: "#F80" reads as FF 88 00, that is 255, 136, 0. Without alpha
    // digits the colour is opaque, and names ignore case.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},
        {"#ff8000", {255, 128, 0, 255}},
        {"#4C3D82", {76, 61, 130, 255}},
        {"#F80", {255, 136, 0, 255}},
        {"#F808", {255, 136, 0, 136}},
        {"#01020304", {1, 2, 3, 4}},
        {"red", {255, 0, 0, 255}},
        {"White", {255, 255, 255, 255}},
        {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},
        {"orange", {255, 165, 0, 255}},
    };
    for (const auto& c : cases) {
        auto color = engine::ParseHtmlColor(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->ToColor32(), c.expected) << c.text;
    }
}

TEST(Color, RejectsMalformedHtmlColors) {
    // The digits must number 3, 4, 6 or 8, with nothing around them; 5, 7 and 9 are refused.
    for (const char* text : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG8000", " #FF8000", "#FF8000 ", "redd",
                             "#123456789", "#-12"}) {
        EXPECT_FALSE(engine::ParseHtmlColor(text)) << '"' << text << '"';
    }
}

TEST(Color, HexIsUpperCaseBytesWithoutHash) {
    EXPECT_EQ(engine::ToHtmlStringRGB(Color(76 / 255.0f, 61 / 255.0f, 130 / 255.0f, 0.5f)), "4C3D82");
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(engine::ToHtmlStringRGBA(Color(1, 0, 0.5f, 0.5f)), "FF008080");
    EXPECT_EQ(engine::ToHtmlStringRGB(Color(2, -1, 0.999f)), "FF00FF");  // channels clamp
    for (const char* text : {"#0A1B2C", "#FFFFFF", "#000000", "#7F8081"}) {
        EXPECT_EQ("#" + engine::ToHtmlStringRGB(*engine::ParseHtmlColor(text)), text);
    }
}

TEST(Color, SrgbTransferCurve) {
    struct Case {
        float gamma, linear;
    };
    // 0.04045 is where the curve's straight part ends: 0.04045 / 12.92 = 0.0031308. Larger values
    // use the power formula.
    const Case cases[] = {{0, 0}, {1, 1}, {0.5f, 0.2140411f}, {0.04045f, 0.0031308f}, {0.7f, 0.4479884f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(engine::GammaToLinearSpace(c.gamma), c.linear, 1e-5f) << c.gamma;
        EXPECT_NEAR(engine::LinearToGammaSpace(c.linear), c.gamma, 1e-5f) << c.linear;
    }
    Color c(0.2f, 0.5f, 0.9f, 0.3f);
    Color back = c.linear().gamma();
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
    EXPECT_EQ(c.linear().a, 0.3f);  // alpha is never converted
}

TEST(Color, LerpClampsAndBytesRound) {
    Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(Color::Lerp(a, b, 2), b);
    EXPECT_EQ(Color::Lerp(a, b, -1), a);
    // Unclamped, a factor of 2 goes as far beyond b as b is from a.
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2), Color(2, 1, 0.5f, 2));
    // Times 255 these are 127.5, 128.01 and 126.99, so truncating would give 127, 128 and 126
    // instead.
    EXPECT_EQ(Color(0.5f, 0.502f, 0.498f, 1).ToColor32(), (Color32{128, 128, 127, 255}));
    EXPECT_EQ(Color::FromColor32({255, 0, 51, 255}), Color(1, 0, 0.2f, 1));
}

}  // namespace
