/*
 * Draws a disc of concentric two-colour rings into an RGBA buffer and returns it as WebP bytes, or
 * nothing when encoding fails.
 */
#include "WebPWriter.h"

#include <webp/encode.h>

namespace zorbel::tools {

std::optional<std::vector<uint8_t>> WritePairPicture(Rgb first, Rgb second, uint64_t pattern_seed, int size) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    // The seed picks only the ring count, 2 to 6: seed 7 gives 4.
    const int stripes = 2 + int(pattern_seed % 5);
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rings around the centre, alternating the two animals' colours, on a clear background.
            const int dx = x - centre, dy = y - centre;
            const int distance_squared = dx * dx + dy * dy;
            const bool inside = distance_squared < centre * centre;
            // Squared distance gives rings of equal area, thinner outwards: at size 96 with 3
            // stripes the colour changes at 768 and 1536 of 2304.
            const bool ring = (distance_squared * stripes / (centre * centre)) % 2 == 0;
            const Rgb colour = ring ? first : second;
            uint8_t* pixel = &rgba[(size_t(y) * size + x) * 4];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = inside ? 255 : 0;
        }
    }
    uint8_t* encoded = nullptr;
    const size_t length = WebPEncodeLosslessRGBA(rgba.data(), size, size, size * 4, &encoded);
    if (length == 0) return std::nullopt;
    // Copied because libwebp allocated the buffer, which WebPFree must release.
    std::vector<uint8_t> bytes(encoded, encoded + length);
    WebPFree(encoded);
    return bytes;
}

}  // namespace zorbel::tools
