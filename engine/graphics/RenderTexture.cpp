/*
 * Keeps a render target as a CPU array of 8-bit pixels, row by row. Clear fills it with one
 * colour, while both blits run BlitEach with a different sampling function. The active target is a
 * per-thread pointer that Texture2D::ReadPixels copies from.
 */
#include "engine/graphics/RenderTexture.h"

#include "engine/graphics/Texture2D.h"

#include <algorithm>

namespace engine {
namespace {
thread_local RenderTexture* active_target = nullptr;
}

// The pixel count uses width_ and height_, already raised to at least 0, so pixels_ must stay
// declared after them.
RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * height_, Color32{}) {
    filter_mode = FilterMode::Bilinear;
    wrap_mode = TextureWrapMode::Clamp;
}

void RenderTexture::Clear(const Color& color) {
    std::fill(pixels_.begin(), pixels_.end(), color.ToColor32());
    last_clear_color_ = color;
    ++clear_count_;
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void RenderTexture::Blit(const Texture2D& source) {
    BlitEach([&](float u, float v) { return source.Sample(u, v); });
}

void RenderTexture::BlitBilinearClamped(const Texture2D& source) {
    BlitEach([&](float u, float v) { return source.GetPixelBilinear(u, v, TextureWrapMode::Clamp); });
}

void RenderTexture::BlitEach(const std::function<Color(float u, float v)>& sample) {
    for (int y = 0; y < height_; ++y) {
        // The half moves to the pixel's centre: with a height of 4, rows 0 to 3 give v = 0.125,
        // 0.375, 0.625 and 0.875.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
        for (int x = 0; x < width_; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_);
            pixels_[static_cast<size_t>(y) * width_ + x] = sample(u, v).ToColor32();
        }
    }
}

RenderTexture* RenderTexture::GetActive() { return active_target; }

// The pointer is borrowed: set another target or nullptr before the active one is destroyed.
void RenderTexture::SetActive(RenderTexture* target) { active_target = target; }

}  // namespace engine
