/*
 * Recognises a picture's format by its leading bytes and turns WebP data into a texture through
 * libwebp. Loading reads the header first, holds the size against the caller's limit, and only
 * then makes the texture and decodes into its pixel memory. The optional row flip works on those
 * same pixels, before they are applied. No state is kept between calls, and failures come back as
 * error results with a text.
 */
#include "content/WebPTextureLoader.h"

#include "engine/graphics/Png.h"
#include "engine/graphics/Texture2D.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zorbel {

namespace {

bool StartsWith(std::span<const uint8_t> data, size_t at, const char* text) {
    size_t length = std::strlen(text);
    return data.size() >= at + length && std::memcmp(data.data() + at, text, length) == 0;
}

}  // namespace

WebPTextureLoader::ImageFormat WebPTextureLoader::DetectImageFormat(std::span<const uint8_t> data) {
    // Twelve bytes reach exactly to the end of the second tag: RIFF fills bytes 0 to 3, a size
    // bytes 4 to 7 and WEBP bytes 8 to 11.
    if (data.size() < 12) return ImageFormat::Unknown;
    if (engine::HasPngSignature(data)) return ImageFormat::Png;
    if (StartsWith(data, 0, "RIFF") && StartsWith(data, 8, "WEBP")) return ImageFormat::Webp;
    return ImageFormat::Unknown;
}

engine::Result<std::shared_ptr<engine::Texture2D>> WebPTextureLoader::LoadTexture(std::span<const uint8_t> webpData,
                                                                                 bool keepReadable,
                                                                                 bool flipVertically, int max_side) {
    if (webpData.empty()) return engine::Error{"WebP data is null or empty (webpData)"};
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(webpData.data(), webpData.size(), &width, &height))
        return engine::Error{"libwebp failed to decode image"};
    // A few header bytes can claim a picture of gigabytes: refuse it unread.
    if (width <= 0 || height <= 0 || width > max_side || height > max_side) {
        return engine::Error{"WebP picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             " is larger than the " + std::to_string(max_side) + " pixels a side expected here"};
    }

    // Decoded once, into the texture's own pixels, and flipped there.
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    const std::span<uint8_t> pixels = texture->RawPixelBytes();
    // The last argument is the bytes per row, four a pixel: a picture 96 wide has rows of 384
    // bytes.
    if (!WebPDecodeRGBAInto(webpData.data(), webpData.size(), pixels.data(), pixels.size(), width * 4))
        return engine::Error{"libwebp failed to decode image"};
    if (flipVertically) FlipVertically(pixels, width, height);
    texture->Apply(!keepReadable);
    return texture;
}

void WebPTextureLoader::FlipVertically(std::span<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height < 2) return;
    size_t row = static_cast<size_t>(width) * 4;
    // A buffer too short for the stated size is left as it is, not half flipped.
    if (rgba.size() < row * height) return;
    // The indexes close in from both ends: of 5 rows, 0 swaps with 4 and 1 with 3, and row 2
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
    }
}

}  // namespace zorbel
