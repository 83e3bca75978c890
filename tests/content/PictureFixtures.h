#pragma once
// Small pictures made by the real encoders, for tests of the picture and record
// decoders. Rows of one colour each, top row first: row r is (40 r, 255 - r, 7, 255).
#include "engine/graphics/Png.h"

#include <webp/encode.h>

#include <cstdint>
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

}  // namespace zorbel::fixtures
