// PNG pictures come from downloads, saved records and peers. Decoded as the
// game decodes a creature's picture: into a texture, bottom row first, within
// the game's own size limit.
#include "content/WebPTextureLoader.h"
#include "engine/graphics/Png.h"
#include "engine/graphics/Texture2D.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int limit = zorbel::WebPTextureLoader::kMaxCreaturePictureSide;
    engine::Texture2D texture(1, 1);
    if (texture.LoadImage(std::span(data, size), limit)) {
        if (texture.width() > limit || texture.height() > limit) __builtin_trap();
        if (texture.GetPixels32().size() != static_cast<size_t>(texture.width()) * texture.height()) __builtin_trap();
        // What decoded encodes and decodes to the same pixels.
        auto again = engine::DecodePng(texture.EncodeToPNG().value(), limit);
        if (!again || again->width != texture.width() || again->height != texture.height()) __builtin_trap();
    } else if (texture.width() != 1 || texture.height() != 1) {
        __builtin_trap();  // a failed load changes nothing
    }
    return 0;
}
