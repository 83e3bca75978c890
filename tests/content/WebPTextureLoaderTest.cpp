/*
 * Checks how raw bytes become a texture: recognising the format by signature, decoding WebP with
 * or without a row flip, reporting errors and flipping rows in place. Most tests feed small
 * striped pictures or hand-written byte strings to the loader's static functions and compare the
 * result with values known in advance. LoadTexture returns either a texture or an error with a
 * message, so each test checks ok() before it looks at either side. The tests share no state and
 * need no started game.
 */
#include "content/WebPTextureLoader.h"

#include "engine/graphics/Texture2D.h"
#include "tests/content/PictureFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

using Bytes = std::vector<uint8_t>;
using Format = WebPTextureLoader::ImageFormat;

using fixtures::StripedRgba;
using fixtures::StripedWebP;

// Byte strings with NULs inside, without the literal's terminator.
template <size_t N>
Bytes Text(const char (&text)[N]) {
    // N counts the terminator: "RIFF\0\0\0\0WEB" has N = 12 and gives 11 bytes. Measuring the text
    // by its first NUL would stop after 4.
    return Bytes(text, text + N - 1);
}

TEST(WebPTextureLoader, DetectsFormatsBySignature) {
    const Bytes png = fixtures::StripedPng(1, 1);
    struct Case {
        const char* name;
        Bytes data;
        Format format;
    };
    // Detection needs 12 bytes whatever the format: the cut PNG still holds its full 8-byte
    // signature, yet counts as unknown. The JPEG case is exactly 12 bytes long, so it is turned
    // down for its content and not its length.
    const Case cases[] = {
        {"PNG", png, Format::Png},
        {"WebP", StripedWebP(2, 2), Format::Webp},
        {"12 bytes of RIFF, any size, WEBP", Text("RIFF\xFF\xFF\xFF\xFFWEBP"), Format::Webp},
        {"11 bytes starting with RIFF", Text("RIFF\0\0\0\0WEB"), Format::Unknown},
        {"other RIFF form", Text("RIFF\0\0\0\0WAVEfmt "), Format::Unknown},
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01}, Format::Unknown},
        {"PNG signature cut to 11 bytes", Bytes(png.begin(), png.begin() + 11), Format::Unknown},
        {"empty", {}, Format::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPTextureLoader::DetectImageFormat(c.data), c.format) << c.name;
}

TEST(WebPTextureLoader, DecodesWebPBottomRowFirstWhenFlipped) {
    Bytes webp = StripedWebP(2, 3);
    Bytes top_down = StripedRgba(2, 3);
    for (bool flip : {true, false}) {
        auto texture = WebPTextureLoader::LoadTexture(webp, true, flip);
        ASSERT_TRUE(texture.ok()) << texture.error().message;
        ASSERT_EQ((*texture)->width(), 2);
        ASSERT_EQ((*texture)->height(), 3);
        EXPECT_TRUE((*texture)->is_readable());
        for (int y = 0; y < 3; ++y) {
            // For three rows, a flipped texture's row 0 is file row 2. Two RGBA pixels make a row
            // 8 bytes long, hence the offset below. The pixel read is the second in its row and is
            // compared with the first, which relies on each stripe having one colour across.
            int file_row = flip ? 2 - y : y;
            engine::Color32 pixel = (*texture)->GetPixel32(1, y);
            EXPECT_EQ(pixel.r, top_down[file_row * 8]) << "flip " << flip << " row " << y;
            EXPECT_EQ(pixel.g, top_down[file_row * 8 + 1]) << "flip " << flip << " row " << y;
        }
    }
    auto unreadable = WebPTextureLoader::LoadTexture(webp, false, true);
    ASSERT_TRUE(unreadable.ok());
    EXPECT_FALSE((*unreadable)->is_readable());
}

TEST(WebPTextureLoader, ReportsDataItCannotDecode) {
    Bytes webp = StripedWebP(4, 4);
    struct Case {
        const char* name;
        Bytes data;
        const char* message;
    };
    // Empty input has its own message; the other cases must reach the decoder and fail there. The
    // signature-only case has the 12 bytes that detection accepts, but no image after them.
    const Case cases[] = {
        {"empty", {}, "WebP data is null or empty"},
        {"cut short", Bytes(webp.begin(), webp.begin() + webp.size() / 2), "libwebp failed to decode image"},
        {"signature only", Text("RIFF\x04\0\0\0WEBP"), "libwebp failed to decode image"},
        {"PNG", fixtures::StripedPng(1, 1), "libwebp failed to decode image"},
    };
    for (const Case& c : cases) {
        auto texture = WebPTextureLoader::LoadTexture(c.data, true, true);
        ASSERT_FALSE(texture.ok()) << c.name;
        EXPECT_NE(texture.error().message.find(c.message), std::string::npos) << c.name << ": " << texture.error().message;
    }
}

TEST(WebPTextureLoader, RefusesPicturesTooLargeToHold) {
    // A lossless header claiming 16000 x 16000 pixels, with no pixel data.
    Bytes webp = Text("RIFF\x15\0\0\0WEBPVP8L\x09\0\0\0\x2F");
    // The header packs width - 1 into the low 14 bits and height - 1 into the next 14, so each
    // side is stored as 15999. The loop below writes the value low byte first.
    uint32_t bits = (16000 - 1) | ((16000 - 1) << 14);
    for (int i = 0; i < 4; ++i) webp.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    webp.push_back(0);
    auto texture = WebPTextureLoader::LoadTexture(webp, true, true);
    ASSERT_FALSE(texture.ok());
    // At four bytes a pixel the picture would take 1,024,000,000 bytes. A message about size, not
    // about decoding, shows that the dimensions are checked before any pixel is decoded.
    EXPECT_NE(texture.error().message.find("larger than"), std::string::npos) << texture.error().message;
}

TEST(WebPTextureLoader, FlipsRowsInPlace) {
    struct Case {
        int height;
        Bytes rows;  // one byte per row, widened to a 1-pixel RGBA row
        Bytes flipped;
    };
    // Heights 0 to 4 cover an empty buffer, a single row, even counts where every row moves, and
    // an odd count whose middle row stays. At height 0 the check loop does not run, so that case
    // only shows that the call returns.
    for (const Case& c : {Case{0, {}, {}}, Case{1, {1}, {1}}, Case{2, {1, 2}, {2, 1}}, Case{3, {1, 2, 3}, {3, 2, 1}},
                          Case{4, {1, 2, 3, 4}, {4, 3, 2, 1}}}) {
        Bytes rgba;
        for (uint8_t row : c.rows) rgba.insert(rgba.end(), {row, row, row, row});
        WebPTextureLoader::FlipVertically(rgba, 1, c.height);
        for (int y = 0; y < c.height; ++y) EXPECT_EQ(rgba[y * 4], c.flipped[y]) << "height " << c.height;
    }
}

}  // namespace
}  // namespace zorbel
