/*
 * Stores a picture as RGBA pixels, row by row from the bottom, and moves it in and out as raw
 * bytes, as PNG or from the active render target. Reads outside the picture go through Wrap, while
 * writes outside are dropped. Bulk loads check sizes or finish decoding before they change
 * anything, so a failure leaves the old pixels. width_, height_ and pixels_ must change together,
 * since indices are computed from the first two.
 */
#include "engine/graphics/Texture2D.h"

#include "engine/graphics/Png.h"
#include "engine/graphics/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
}

int Texture2D::Wrap(int i, int size) const { return Wrap(i, size, wrap_mode); }

// size must be above 0, which GetPixel32 and GetPixelBilinear ensure by returning early on an
// empty texture. The remainder takes the sign of i, so Repeat adds size back: with size 4, i = -1
// gives -1 and then 3, and i = 5 gives 1.
int Texture2D::Wrap(int i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    int m = i % size;
    return m < 0 ? m + size : m;
}

int Texture2D::WrapX(int x) const { return Wrap(x, width_); }
int Texture2D::WrapY(int y) const { return Wrap(y, height_); }

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return {};
    return pixels_[static_cast<size_t>(WrapY(y)) * width_ + WrapX(x)];
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

Status Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        return Error{"SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " + std::to_string(width_) + "x" +
                     std::to_string(height_) + " texture"};
    }
    pixels_ = std::move(pixels);
    return {};
}

std::vector<uint8_t> Texture2D::GetRawTextureData() const {
    std::vector<uint8_t> bytes(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        bytes[4 * i] = pixels_[i].r;
        bytes[4 * i + 1] = pixels_[i].g;
        bytes[4 * i + 2] = pixels_[i].b;
        bytes[4 * i + 3] = pixels_[i].a;
    }
    return bytes;
}

Status Texture2D::LoadRawTextureData(std::span<const uint8_t> rgba) {
    if (rgba.size() != pixels_.size() * 4) {
        return Error{"LoadRawTextureData: " + std::to_string(rgba.size()) + " bytes for a " + std::to_string(width_) +
                     "x" + std::to_string(height_) + " RGBA texture"};
    }
    for (size_t i = 0; i < pixels_.size(); ++i) {
        pixels_[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    }
    return {};
}

Color Texture2D::PointSample(float u, float v) const {
    // A plain cast would round towards 0: with width 4, u = -0.1 gives -0.4, which floor puts in
    // column -1 and a cast would put in column 0.
    return GetPixel(static_cast<int>(std::floor(u * width_)), static_cast<int>(std::floor(v * height_)));
}

Color Texture2D::GetPixelBilinear(float u, float v) const { return GetPixelBilinear(u, v, wrap_mode); }

Color Texture2D::GetPixelBilinear(float u, float v, TextureWrapMode wrap) const {
    if (pixels_.empty()) return Color::clear();
    // Pixel centres lie at half coordinates, hence the 0.5. With width 4, u = 0.5 gives x = 1.5,
    // so columns 1 and 2 mix equally. At u = 0, x = -0.5 mixes columns -1 and 0, which Clamp turns
    // into 0 twice and Repeat into 3 and 0.
    float x = u * width_ - 0.5f;
    float y = v * height_ - 0.5f;
    float x0 = std::floor(x), y0 = std::floor(y);
    float fx = x - x0, fy = y - y0;
    int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    const auto at = [&](int px, int py) {
        return Color::FromColor32(pixels_[static_cast<size_t>(Wrap(py, height_, wrap)) * width_ + Wrap(px, width_, wrap)]);
    };
    Color bottom = Color::LerpUnclamped(at(ix, iy), at(ix + 1, iy), fx);
    Color top = Color::LerpUnclamped(at(ix, iy + 1), at(ix + 1, iy + 1), fx);
    return Color::LerpUnclamped(bottom, top, fy);
}

Color Texture2D::Sample(float u, float v) const {
    return filter_mode == FilterMode::Point ? PointSample(u, v) : GetPixelBilinear(u, v);
}

void Texture2D::Apply(bool make_no_longer_readable) {
    // Passing false does not make the texture readable again, and pixels_ is kept either way.
    if (make_no_longer_readable) readable_ = false;
}

static_assert(sizeof(Color32) == 4, "decoders write RGBA bytes straight into the pixels");

Status Texture2D::LoadImage(std::span<const uint8_t> png, int max_side) {
    // Decoding fills a local buffer, because a failure may leave part of a picture in it; size and
    // pixels are replaced together once it succeeds.
    std::vector<Color32> pixels;
    int width = 0, height = 0;
    Status decoded = DecodePngInto(
        png, max_side,
        [&](int w, int h) {
            width = w;
            height = h;
            pixels.resize(static_cast<size_t>(w) * h);
            return std::span<uint8_t>(reinterpret_cast<uint8_t*>(pixels.data()), pixels.size() * 4);
        },
        /*bottom_row_first=*/true);
    ZORBEL_TRY(decoded);
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    return {};
}

// The span borrows pixels_, so do not keep it across Reinitialize, SetPixels32 or LoadImage, which
// can replace the storage.
std::span<uint8_t> Texture2D::RawPixelBytes() {
    return {reinterpret_cast<uint8_t*>(pixels_.data()), pixels_.size() * 4};
}

Result<std::vector<uint8_t>> Texture2D::EncodeToPNG() const {
    RgbaImage image{width_, height_, {}};
    image.pixels.reserve(pixels_.size() * 4);
    // EncodePng takes the top row first and row 0 here is the bottom one, so a height of 3 is
    // written as rows 2, 1, 0.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Color32& p = pixels_[static_cast<size_t>(y) * width_ + x];
            image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return EncodePng(image);
}

}  // namespace engine

namespace engine {

Status Texture2D::ReadPixels(int x, int y, int w, int h, int dest_x, int dest_y) {
    const RenderTexture* source = RenderTexture::GetActive();
    if (!source) return Error{"ReadPixels: no render target is active"};
    // Checked before the first copy, since GetPixel32 would read outside pixels as transparent and
    // SetPixel32 would silently drop outside writes. A block of zero width or height that fits
    // passes and copies nothing.
    const bool fits_source = x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= source->width() && y + h <= source->height();
    const bool fits_here = dest_x >= 0 && dest_y >= 0 && dest_x + w <= width_ && dest_y + h <= height_;
    if (!fits_source || !fits_here) return Error{"ReadPixels: the block does not fit"};
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) SetPixel32(dest_x + col, dest_y + row, source->GetPixel32(x + col, y + row));
    }
    return {};
}

}  // namespace engine
