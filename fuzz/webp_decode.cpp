// WebP pictures are what the content host serves and peers send. Decoded as the
// game does, straight into a texture and flipped, within the game's own size
// limit.
#include "content/WebPTextureLoader.h"
#include "engine/graphics/Texture2D.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int limit = zorbel::WebPTextureLoader::kMaxCreaturePictureSide;
    auto texture = zorbel::WebPTextureLoader::LoadTexture({data, size}, true, true);
    if (texture) {
        const engine::Texture2D& pixels = **texture;
        if (pixels.width() <= 0 || pixels.height() <= 0 || pixels.width() > limit || pixels.height() > limit)
            __builtin_trap();
    }
    return 0;
}
