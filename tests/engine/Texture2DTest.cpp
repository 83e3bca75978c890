/*
 * Checks how a texture stores its pixels and how it samples them, on textures small enough to work
 * out by hand. Pixels lie row by row from the bottom, four bytes each in r, g, b, a order, and the
 * pixel calls and the raw-data calls work on that same content. Sampling takes u and v from 0 to 1
 * across the texture and follows the public wrap_mode and filter_mode fields, which the tests set
 * before they read.
 */
#include "engine/graphics/Texture2D.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Color32;
using engine::FilterMode;
using engine::Texture2D;
using engine::TextureWrapMode;

// The tolerance is far below one step of an 8-bit channel, which is about 0.004, so a mixed colour
// rounded to the wrong level still fails.
void ExpectColorNear(const Color& actual, const Color& expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << where;
}

// 2 x 1: black on the left, white on the right.
Texture2D BlackWhite(TextureWrapMode wrap, FilterMode filter) {
    Texture2D texture(2, 1);
    texture.SetPixel(0, 0, Color::black());
    texture.SetPixel(1, 0, Color::white());
    texture.wrap_mode = wrap;
    texture.filter_mode = filter;
    return texture;
}

TEST(Texture2D, PixelsAreBottomRowFirstAndWritesOutsideAreIgnored) {
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));  // starts transparent black
    texture.SetPixel32(2, 1, {1, 2, 3, 4});
    // With a plain y * width + x, column 3 of row 0 would land on the first pixel of row 1, so x
    // has to be checked against the width and not just the index against the array.
    texture.SetPixel32(3, 0, {9, 9, 9, 9});
    texture.SetPixel32(-1, 0, {9, 9, 9, 9});
    // Row 1 of a texture 3 wide starts at index 3, so (2, 1) is index 5 and its bytes start at 20.
    EXPECT_EQ(texture.GetPixels32()[5], (Color32{1, 2, 3, 4}));
    EXPECT_EQ(texture.GetRawTextureData(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                                                 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
}

TEST(Texture2D, RawDataMustMatchTheSize) {
    Texture2D texture(2, 2);
    // A 2 x 2 texture needs exactly 16 bytes or 4 pixels; one too few is refused with false.
    EXPECT_FALSE(texture.LoadRawTextureData(std::vector<uint8_t>(15)));
    EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(3)));
    std::vector<uint8_t> raw(16);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(texture.LoadRawTextureData(raw));
    EXPECT_EQ(texture.GetPixel32(1, 1), (Color32{12, 13, 14, 15}));
    EXPECT_EQ(texture.GetRawTextureData(), raw);
}

TEST(Texture2D, SamplingByFilterAndWrap) {
    struct Case {
        TextureWrapMode wrap;
        FilterMode filter;
        float u;
        float grey;  // the expected r = g = b
    };
    // Bilinear works from u * 2 - 0.5, since pixel centres sit at 0.25 and 0.75. For u = 0.375
    // that is 0.25, a quarter of the way from black to white. For u = 0 it is -0.5, half-way to
    // the pixel left of the edge: Clamp takes black again and gives 0, Repeat takes the white one
    // and gives 0.5.
    const Case cases[] = {
        {TextureWrapMode::Clamp, FilterMode::Point, 0.25f, 0},
        {TextureWrapMode::Clamp, FilterMode::Point, 0.75f, 1},
        {TextureWrapMode::Clamp, FilterMode::Point, 1.5f, 1},
        {TextureWrapMode::Repeat, FilterMode::Point, 1.25f, 0},
        {TextureWrapMode::Repeat, FilterMode::Point, -0.25f, 1},
        {TextureWrapMode::Clamp, FilterMode::Bilinear, 0.25f, 0},   // a pixel centre
        {TextureWrapMode::Clamp, FilterMode::Bilinear, 0.5f, 0.5f},  // half-way between centres
        {TextureWrapMode::Clamp, FilterMode::Bilinear, 0.375f, 0.25f},
        {TextureWrapMode::Clamp, FilterMode::Bilinear, 0.0f, 0},    // the edge holds the border pixel
        {TextureWrapMode::Clamp, FilterMode::Bilinear, 1.0f, 1},
        {TextureWrapMode::Repeat, FilterMode::Bilinear, 0.0f, 0.5f},  // mixes with the far side
        {TextureWrapMode::Repeat, FilterMode::Bilinear, 1.0f, 0.5f},
    };
    for (const auto& c : cases) {
        Texture2D texture = BlackWhite(c.wrap, c.filter);
        std::string where = "u=" + std::to_string(c.u) + " wrap=" + std::to_string(int(c.wrap)) +
                            " filter=" + std::to_string(int(c.filter));
        // The texture has one row and v = 0.5 is its centre, so only u decides the result.
        ExpectColorNear(texture.Sample(c.u, 0.5f), Color(c.grey, c.grey, c.grey, 1), where);
    }
}

TEST(Texture2D, BilinearMixesFourPixels) {
    Texture2D texture(2, 2);
    texture.wrap_mode = TextureWrapMode::Clamp;
    texture.SetPixel(0, 0, Color(1, 0, 0, 1));
    texture.SetPixel(1, 0, Color(0, 1, 0, 1));
    texture.SetPixel(0, 1, Color(0, 0, 1, 1));
    texture.SetPixel(1, 1, Color(1, 1, 1, 0));
    // The centre weighs all four pixels by a quarter: each colour channel is 1 in two of them,
    // giving 0.5, and alpha is 1 in three, giving 0.75.
    ExpectColorNear(texture.GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.75f), "centre");
    ExpectColorNear(texture.GetPixelBilinear(0.25f, 0.75f), Color(0, 0, 1, 1), "top-left centre");
    texture.filter_mode = FilterMode::Point;
    // The point (0.9, 0.1) falls in column 1 of row 0, the green pixel, because v grows upwards.
    ExpectColorNear(texture.Sample(0.9f, 0.1f), Color(0, 1, 0, 1), "point, lower right");
}

TEST(Texture2D, EmptyTextureReadsTransparent) {
    // A negative size counts as 0. Reads then have no pixel to clamp or wrap to, and must return
    // transparent black.
    Texture2D texture(0, -3);
    EXPECT_EQ(texture.width(), 0);
    EXPECT_EQ(texture.height(), 0);
    EXPECT_EQ(texture.GetPixel32(5, 5), (Color32{}));
    EXPECT_EQ(texture.Sample(0.5f, 0.5f), Color::clear());
}

}  // namespace
