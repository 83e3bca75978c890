#pragma once
// A picture held as 8-bit RGBA pixels. Row 0 is the bottom row, as texture
// coordinates run upwards: (u, v) = (0, 0) is the lower-left corner. Files and
// decoders list rows from the top, so loading and encoding flip them.
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Png.h"
#include "engine/graphics/Texture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Texture {
public:
    // A width x height picture of transparent black; negative sizes count as 0.
    Texture2D(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }

    // Coordinates outside the picture follow wrap_mode; an empty picture reads
    // as transparent black.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return Color::FromColor32(GetPixel32(x, y)); }
    // Writes outside the picture are ignored.
    void SetPixel32(int x, int y, Color32 color);
    void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, color.ToColor32()); }

    // All pixels, bottom row first, left to right.
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    Status SetPixels32(std::vector<Color32> pixels);
    // The same as bytes R, G, B, A per pixel.
    std::vector<uint8_t> GetRawTextureData() const;
    Status LoadRawTextureData(std::span<const uint8_t> rgba);

    // The colour at texture coordinates (u, v), with pixel centres at
    // ((x + 0.5) / width, (y + 0.5) / height): by filter_mode, or always
    // bilinear (mixing the four nearest pixels) for GetPixelBilinear.
    Color Sample(float u, float v) const;
    Color GetPixelBilinear(float u, float v) const;
    // Bilinear with the given edge rule in place of wrap_mode.
    Color GetPixelBilinear(float u, float v, TextureWrapMode wrap) const;

    // Upload point. Headless there is no GPU copy: the pixels stay in memory
    // for drawing, and make_no_longer_readable only records that the owner
    // gave up reading them.
    void Apply(bool make_no_longer_readable = false);
    bool is_readable() const { return readable_; }

    // Replaces size and pixels with a decoded PNG, refused from its header when
    // a side is over max_side (the largest picture the caller expects). The
    // rows are decoded straight into the new pixels; on failure nothing changes.
    Status LoadImage(std::span<const uint8_t> png, int max_side = kMaxPngSide);
    // The pixels as bytes R, G, B, A, bottom row first, for decoders that write
    // a picture straight into the texture.
    std::span<uint8_t> RawPixelBytes();
    Result<std::vector<uint8_t>> EncodeToPNG() const;

    // Changes the size; the pixels become transparent black.
    void Reinitialize(int width, int height);

    // Copies the w x h block at (x, y) of the active render target (see
    // RenderTexture::SetActive) to (dest_x, dest_y) here. Fails without an
    // active target or when a block does not fit.
    Status ReadPixels(int x, int y, int w, int h, int dest_x = 0, int dest_y = 0);

private:
    int WrapX(int x) const;
    int WrapY(int y) const;
    int Wrap(int i, int size) const;
    static int Wrap(int i, int size, TextureWrapMode mode);
    Color PointSample(float u, float v) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    bool readable_ = true;
};

}  // namespace engine
