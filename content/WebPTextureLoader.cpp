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

// The decoder's buffer goes back to libwebp whatever happens after the call.
struct WebPBuffer {
    uint8_t* pixels = nullptr;
    ~WebPBuffer() { WebPFree(pixels); }
};

bool StartsWith(std::span<const uint8_t> data, size_t at, const char* text) {
    size_t length = std::strlen(text);
    return data.size() >= at + length && std::memcmp(data.data() + at, text, length) == 0;
}

}  // namespace

WebPTextureLoader::ImageFormat WebPTextureLoader::DetectImageFormat(std::span<const uint8_t> data) {
    if (data.size() < 12) return ImageFormat::Unknown;
    if (engine::HasPngSignature(data)) return ImageFormat::Png;
    if (StartsWith(data, 0, "RIFF") && StartsWith(data, 8, "WEBP")) return ImageFormat::Webp;
    return ImageFormat::Unknown;
}

engine::Result<std::shared_ptr<engine::Texture2D>> WebPTextureLoader::LoadTexture(std::span<const uint8_t> webpData,
                                                                                 bool keepReadable,
                                                                                 bool flipVertically) {
    if (webpData.empty()) return engine::Error{"WebP data is null or empty (webpData)"};
    int width = 0;
    int height = 0;
    // A few header bytes can claim a picture of gigabytes: refuse it unread.
    if (WebPGetInfo(webpData.data(), webpData.size(), &width, &height) &&
        (width > engine::kMaxPngSide || height > engine::kMaxPngSide)) {
        return engine::Error{"WebP picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             " is larger than " + std::to_string(engine::kMaxPngSide) + " pixels a side"};
    }
    WebPBuffer decoded{WebPDecodeRGBA(webpData.data(), webpData.size(), &width, &height)};
    if (decoded.pixels == nullptr) return engine::Error{"libwebp failed to decode image"};

    std::vector<uint8_t> rgba(decoded.pixels, decoded.pixels + static_cast<size_t>(width) * height * 4);
    if (flipVertically) FlipVertically(rgba, width, height);
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    engine::Status loaded = texture->LoadRawTextureData(rgba);
    if (!loaded) return loaded.error();
    texture->Apply(!keepReadable);
    return texture;
}

void WebPTextureLoader::FlipVertically(std::span<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height < 2) return;
    size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() < row * height) return;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + top * row, rgba.begin() + (top + 1) * row, rgba.begin() + bottom * row);
    }
}

}  // namespace zorbel
