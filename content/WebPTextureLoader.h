#pragma once
// Creature pictures arrive as WebP and are stored as WebP or PNG. This tells the
// two apart by their signatures and decodes WebP, which the engine cannot, into
// an RGBA texture.
#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {
class Texture2D;
}

namespace zorbel {

class WebPTextureLoader {
public:
    enum class ImageFormat : int32_t { Unknown = 0, Png = 1, Webp = 2 };

    // The largest small picture of a creature the game takes, from the content
    // host, a saved record or a peer (the host's are 96 pixels a side). Larger
    // ones are refused from their header, before any pixel memory is taken.
    static constexpr int kMaxCreaturePictureSide = 1024;

    // Looks only at data of 12 bytes or more: the PNG signature, or a RIFF
    // container whose form type is WEBP (the RIFF size is not looked at).
    static ImageFormat DetectImageFormat(std::span<const uint8_t> data);

    // A texture of the picture's size, decoded straight into the texture's
    // pixels. WebP rows run from the top and textures keep their bottom row
    // first, so every caller flips. Fails on empty data and on data libwebp does
    // not decode, and refuses a picture with a side over max_side from its
    // header, before decoding it.
    static engine::Result<std::shared_ptr<engine::Texture2D>> LoadTexture(std::span<const uint8_t> webpData,
                                                                         bool keepReadable, bool flipVertically,
                                                                         int max_side = kMaxCreaturePictureSide);

    // Reverses the order of the rows of an RGBA buffer in place.
    static void FlipVertically(std::span<uint8_t> rgba, int width, int height);
};

}  // namespace zorbel
