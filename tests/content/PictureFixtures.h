#pragma once
// Pictures for tests of the picture and record decoders: small ones made by the
// real encoders (rows of one colour each, top row first: row r is
// (40 r, 255 - r, 7, 255)), and files built byte by byte that break in exact
// places or claim more than they hold.
#include "engine/graphics/Png.h"

#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zorbel::fixtures {

inline std::vector<uint8_t> StripedRgba(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(row * 40), static_cast<uint8_t>(255 - row), 7, 255});
    }
    return rgba;
}

inline std::vector<uint8_t> StripedWebP(int width, int height) {
    std::vector<uint8_t> rgba = StripedRgba(width, height);
    uint8_t* out = nullptr;
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
    std::vector<uint8_t> webp(out, out + size);
    WebPFree(out);
    return webp;
}

inline std::vector<uint8_t> StripedPng(int width, int height) {
    return engine::EncodePng({width, height, StripedRgba(width, height)}).value();
}

using Bytes = std::vector<uint8_t>;

inline void PutBigEndian32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutLittleEndian32(Bytes& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG built chunk by chunk, so that tests can make colour types the encoder
// never writes and break files in exact places. `scanlines` are the filtered
// rows (a filter byte, then the row); without IEND when `whole` is false.
inline Bytes MakePng(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t color_type, const Bytes& scanlines,
                     const Bytes& palette = {}, const Bytes& transparency = {}, bool whole = true) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), {bit_depth, color_type, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    if (!palette.empty()) PutChunk(png, "PLTE", palette);
    if (!transparency.empty()) PutChunk(png, "tRNS", transparency);
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    Bytes compressed(size);
    compress(compressed.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()));
    compressed.resize(size);
    PutChunk(png, "IDAT", compressed);
    if (whole) PutChunk(png, "IEND", {});
    return png;
}

// An RGBA PNG whose header claims width x height but whose data holds only its
// first row: a tiny file that asks for the whole picture's memory.
inline Bytes PngClaiming(uint32_t width, uint32_t height) {
    return MakePng(width, height, 8, 6, Bytes(1 + size_t{width} * 4, 0), {}, {}, /*whole=*/false);
}

// A 2 x 3 RGBA PNG whose header is followed by a chunk of `type` that claims
// `length` bytes and holds eight.
inline Bytes PngWithChunkClaiming(const char* type, uint32_t length) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian32(header, 2);
    PutBigEndian32(header, 3);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutBigEndian32(png, length);
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), 8, 0);
    return png;
}

// A lossless WebP header claiming width x height, then `filler` zero bytes:
// decoders read the size from the first bytes alone.
inline Bytes LosslessWebPClaiming(uint32_t width, uint32_t height, size_t filler = 2600) {
    Bytes chunk{0x2F};  // the lossless signature
    PutLittleEndian32(chunk, (width - 1) | (height - 1) << 14 | 1u << 28);  // sizes, alpha, version 0
    chunk.resize(chunk.size() + filler, 0);
    if (chunk.size() % 2) chunk.push_back(0);
    Bytes webp{'R', 'I', 'F', 'F'};
    PutLittleEndian32(webp, static_cast<uint32_t>(4 + 8 + chunk.size()));
    webp.insert(webp.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    PutLittleEndian32(webp, static_cast<uint32_t>(5 + filler));
    webp.insert(webp.end(), chunk.begin(), chunk.end());
    return webp;
}

}  // namespace zorbel::fixtures
