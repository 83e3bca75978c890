/*
 * Runs the PNG encoder and decoder against files made in memory. A small RGBA picture goes through
 * both and must come back equal, while pictures in other colour types are built byte by byte with
 * the fixtures, so the decoder is also checked without the encoder. Damaged input must come back
 * as an error result, and a texture must keep its own row order and its old contents when a load
 * fails. Raw scanlines given to the fixtures start each row with a filter byte, 0 meaning
 * unfiltered.
 */
#include "engine/graphics/Png.h"
#include "engine/graphics/Texture2D.h"
#include "tests/content/PictureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

using zorbel::fixtures::MakePng;
using zorbel::fixtures::PutBigEndian32;
using zorbel::fixtures::PutChunk;

// Six pixels of four bytes, 24 in all. Each pixel differs from the others, so a swapped row or
// column shows up: pixel 5 is 200, 250, 7, 250, still inside a byte.
engine::RgbaImage Gradient3x2() {
    engine::RgbaImage image{3, 2, {}};
    for (int i = 0; i < 6; ++i) image.pixels.insert(image.pixels.end(), {uint8_t(40 * i), uint8_t(255 - i), 7, uint8_t(i * 50)});
    return image;
}

TEST(Png, EncodeDecodeRoundTrip) {
    auto image = Gradient3x2();
    auto png = engine::EncodePng(image);
    ASSERT_TRUE(png) << png.error().message;
    EXPECT_TRUE(engine::HasPngSignature(*png));
    auto decoded = engine::DecodePng(*png);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, image.pixels);
}

TEST(Png, TextureKeepsItsBottomRowAtRowZero) {
    // File row 0 (top) red, row 1 (bottom) blue.
    Bytes scanlines{0, 255, 0, 0, 0, 0, 0, 255};
    engine::Texture2D texture(1, 1);
    ASSERT_TRUE(texture.LoadImage(MakePng(1, 2, 8, 2, scanlines)));
    // The texture was made 1 by 1, so its size has to come from the file, and row 1 must exist
    // before it is read below.
    ASSERT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.GetPixel32(0, 0), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture.GetPixel32(0, 1), (engine::Color32{255, 0, 0, 255}));

    auto png = texture.EncodeToPNG();
    ASSERT_TRUE(png);
    auto decoded = engine::DecodePng(*png);
    ASSERT_TRUE(decoded);
    // Decoded pixels run from the top row down, so red is first again: encoding undoes the flip
    // that loading made.
    EXPECT_EQ(decoded->pixels, (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST(Png, DecodesEveryColourTypeToRgba) {
    struct Case {
        const char* what;
        Bytes png;
        Bytes rgba;
    };
    // One bit per pixel is read from the high bit, so 0x80 gives white, then black. Sixteen-bit
    // samples keep their high byte: 0x1234 becomes 0x12. The palette row picks entry 1, then entry
    // 0; the transparency list covers only entry 0, so entry 1 stays at 255.
    const Case cases[] = {
        {"grey 8", MakePng(2, 1, 8, 0, {0, 0x10, 0xF0}), {0x10, 0x10, 0x10, 255, 0xF0, 0xF0, 0xF0, 255}},
        {"grey 1", MakePng(2, 1, 1, 0, {0, 0x80}), {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey + alpha", MakePng(1, 1, 8, 4, {0, 0x20, 0x40}), {0x20, 0x20, 0x20, 0x40}},
        {"rgb 16", MakePng(1, 1, 16, 2, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), {0x12, 0x56, 0x9A, 255}},
        {"palette + tRNS", MakePng(2, 1, 8, 3, {0, 1, 0}, {1, 2, 3, 4, 5, 6}, {0x33}),
         {4, 5, 6, 255, 1, 2, 3, 0x33}},
        {"rgba", MakePng(1, 1, 8, 6, {0, 9, 8, 7, 6}), {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        auto decoded = engine::DecodePng(c.png);
        ASSERT_TRUE(decoded) << c.what << ": " << decoded.error().message;
        EXPECT_EQ(decoded->pixels, c.rgba) << c.what;
    }
}

TEST(Png, DamagedFilesAreErrors) {
    const Bytes good = MakePng(2, 2, 8, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    // The undamaged file has to decode, or the cases derived from it would prove nothing.
    ASSERT_TRUE(engine::DecodePng(good));

    auto with_byte = [&](size_t at, uint8_t value) {
        Bytes bad = good;
        bad[at] = value;
        return bad;
    };
    struct Case {
        const char* what;
        Bytes png;
    };
    // Byte 29 follows 8 bytes of signature, 4 of length, 4 of type and 13 of header, so it is the
    // first checksum byte. A 4 by 4 RGBA picture needs 4 * (1 + 16) = 68 bytes, not 9. The
    // oversized row has its full data, one filter byte plus kMaxPngSide + 1 pixels, so only its
    // width is at fault.
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"header checksum", with_byte(29, good[29] ^ 1)},
        {"bad colour type", MakePng(1, 1, 8, 5, {0, 1, 2, 3, 4})},
        {"too few pixels", MakePng(4, 4, 8, 6, Bytes(9, 0))},
        {"bad filter byte", MakePng(1, 1, 8, 6, {9, 1, 2, 3, 4})},
        {"not deflate data", [] {
             Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
             Bytes header;
             PutBigEndian32(header, 1);
             PutBigEndian32(header, 1);
             header.insert(header.end(), {8, 6, 0, 0, 0});
             PutChunk(png, "IHDR", header);
             PutChunk(png, "IDAT", {1, 2, 3, 4, 5, 6});
             PutChunk(png, "IEND", {});
             return png;
         }()},
        {"zero width", MakePng(0, 1, 8, 6, {0})},
        {"larger than the limit", MakePng(engine::kMaxPngSide + 1, 1, 8, 0, Bytes(engine::kMaxPngSide + 2, 0))},
    };
    for (const auto& c : cases) {
        auto decoded = engine::DecodePng(c.png);
        EXPECT_FALSE(decoded) << c.what;
        if (!decoded) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(decoded.error().message.rfind("PNG: ", 0), 0u) << decoded.error().message;
        }
    }
}

TEST(Png, EveryTruncationAndEveryFlippedByteIsHandled) {
    // Runs under the sanitizers too: whatever the damage, no crash, no leak,
    // and a truncated file is never taken as a picture.
    const Bytes good = *engine::EncodePng(Gradient3x2());
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(engine::DecodePng(std::span(good.data(), length))) << "cut at " << length;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        Bytes bad = good;
        // XOR with a nonzero value changes the byte wherever it is. Some changes may still decode,
        // and then the buffer must fit the reported size.
        bad[at] ^= 0xA5;
        auto decoded = engine::DecodePng(bad);
        if (decoded) {
            EXPECT_EQ(decoded->pixels.size(), size_t(decoded->width) * decoded->height * 4);
        }
    }
}

TEST(Png, AncillaryChunksOtherThanTransparencyAreSkipped) {
    // An Exif block and a text chunk between the header and the pixels change nothing.
    Bytes png = MakePng(1, 1, 8, 6, {0, 10, 20, 30, 40});
    // Signature, then the length, type and checksum of the header chunk, then its 13 data bytes:
    // offset 33 is where the next chunk starts.
    const size_t after_header = 8 + 12 + 13;
    Bytes extra;
    PutChunk(extra, "eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8});
    PutChunk(extra, "tEXt", {'a', 0, 'b'});
    png.insert(png.begin() + after_header, extra.begin(), extra.end());
    auto decoded = engine::DecodePng(png);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->pixels, (Bytes{10, 20, 30, 40}));
}

TEST(Png, LoadImageFailureLeavesTextureAsItWas) {
    engine::Texture2D texture(1, 1);
    texture.SetPixel32(0, 0, {1, 2, 3, 4});
    auto status = texture.LoadImage(Bytes{1, 2, 3});
    EXPECT_FALSE(status);
    EXPECT_EQ(texture.width(), 1);
    EXPECT_EQ(texture.GetPixel32(0, 0), (engine::Color32{1, 2, 3, 4}));
}

TEST(Png, EncodeRefusesMismatchedPixels) {
    // Four pixels need 16 bytes, so 15 is one short. The empty picture has a matching byte count
    // and is still refused.
    EXPECT_FALSE(engine::EncodePng({2, 2, Bytes(15)}));
    EXPECT_FALSE(engine::EncodePng({0, 0, {}}));
}

}  // namespace
