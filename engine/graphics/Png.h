#pragma once
// PNG files to and from RGBA pixels, through libpng. Pictures arrive from
// downloads, saved records and peers, so a damaged or truncated file is an
// error value with a reason, never a crash, a hang or a leak.
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

// Pixels as PNG stores them: rows from the top, 4 bytes (R, G, B, A) per pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The largest picture the engine decodes at all. Each caller passes the largest
// picture it expects, usually far smaller: a picture over that is refused from
// its header, before any pixel memory is taken, so that a few hundred bytes
// cannot ask for gigabytes.
inline constexpr int kMaxPngSide = 8192;

bool HasPngSignature(std::span<const uint8_t> data);

// Called once the header is read, with the picture's size: returns the buffer
// of width x height x 4 bytes the rows go into.
using PixelTarget = std::function<std::span<uint8_t>(int width, int height)>;

// Any PNG colour type and bit depth, converted to 8-bit RGBA (grey becomes
// RGB, a missing alpha becomes opaque, 16-bit channels keep their high byte),
// written straight into the caller's buffer: top row first, or bottom row
// first for textures. On failure the buffer may hold part of the picture.
Status DecodePngInto(std::span<const uint8_t> data, int max_side, const PixelTarget& target,
                     bool bottom_row_first = false);
Result<RgbaImage> DecodePng(std::span<const uint8_t> data, int max_side = kMaxPngSide);

// An 8-bit RGBA PNG. Fails when the pixel count does not match the size.
Result<std::vector<uint8_t>> EncodePng(const RgbaImage& image);

}  // namespace engine
