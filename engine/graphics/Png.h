#pragma once
// PNG files to and from RGBA pixels, through libpng. Pictures arrive from
// downloads, saved records and peers, so a damaged or truncated file is an
// error value with a reason, never a crash, a hang or a leak.
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Pixels as PNG stores them: rows from the top, 4 bytes (R, G, B, A) per pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Pictures wider or taller than this are refused before any pixel memory is
// taken, so that a few hundred bytes of header cannot ask for gigabytes.
inline constexpr int kMaxPngSide = 8192;

bool HasPngSignature(std::span<const uint8_t> data);

// Any PNG colour type and bit depth, converted to 8-bit RGBA (grey becomes
// RGB, a missing alpha becomes opaque, 16-bit channels keep their high byte).
Result<RgbaImage> DecodePng(std::span<const uint8_t> data, int max_side = kMaxPngSide);

// An 8-bit RGBA PNG. Fails when the pixel count does not match the size.
Result<std::vector<uint8_t>> EncodePng(const RgbaImage& image);

}  // namespace engine
