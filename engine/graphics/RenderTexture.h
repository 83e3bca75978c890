#pragma once
// An offscreen target. Headless, "drawing" is done on the CPU: clearing and
// stretching a picture in are real, so that pixels read back are exact.
#include "engine/graphics/Color.h"
#include "engine/graphics/Texture.h"

#include <functional>
#include <vector>

namespace engine {

class Texture2D;

// The stored format; pixels are kept as RGBA8 whatever it says.
enum class RenderTextureFormat { ARGB32, RGB565 };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int width() const override { return width_; }
    int height() const override { return height_; }
    RenderTextureFormat format() const { return format_; }

    // Fills every pixel; the colour is remembered for tests to read.
    void Clear(const Color& color);
    const Color& last_clear_color() const { return last_clear_color_; }
    int clear_count() const { return clear_count_; }

    // Row 0 is the bottom row, as in Texture2D. Outside reads are transparent.
    Color32 GetPixel32(int x, int y) const;
    const std::vector<Color32>& pixels() const { return pixels_; }

    // Draws the picture stretched over the whole target, each target pixel
    // sampling the source at its centre with the source's filter and wrap.
    void Blit(const Texture2D& source);
    // The same, always bilinear with the edges clamped: what a scaler wants,
    // whatever the source's own settings say.
    void BlitBilinearClamped(const Texture2D& source);

    // The target that Texture2D::ReadPixels reads from. Per thread, like
    // everything else of a World; nullptr is the screen, which has no pixels.
    static RenderTexture* GetActive();
    static void SetActive(RenderTexture* target);

private:
    void BlitEach(const std::function<Color(float u, float v)>& sample);

    int width_;
    int height_;
    RenderTextureFormat format_;
    std::vector<Color32> pixels_;
    Color last_clear_color_ = Color::clear();
    int clear_count_ = 0;
};

}  // namespace engine
