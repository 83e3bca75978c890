// Pictures scaled through the offscreen target, against a reference written
// out independently of the engine's sampler.
#include "engine/graphics/Texture2D.h"
#include "framework/TextureScaling.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorbel {
namespace {

// Bilinear sampling at each target pixel's centre, edges clamped, written
// out here independently of the engine's sampler.
engine::Color32 BilinearReference(const engine::Texture2D& source, int width, int height, int x, int y) {
    // Maps the centre of a target pixel into source pixels. Scaling width 5 to 2, x = 0 gives 0.5
    // * 5 / 2 - 0.5 = 0.75, a blend of columns 0 and 1 with three quarters from column 1.
    const float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(source.width()) / static_cast<float>(width) - 0.5f;
    const float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(source.height()) / static_cast<float>(height) - 0.5f;
    // floor matters because the position can be negative when enlarging. From 5 to 8, x = 0 gives
    // -0.1875, so x0 is -1 and fx 0.8125; a plain cast would give 0 and a negative weight.
    const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    // Clamping lets the blend ask for column -1 or one past the last; both read the edge pixel.
    const auto at = [&](int px, int py) {
        px = std::clamp(px, 0, source.width() - 1);
        py = std::clamp(py, 0, source.height() - 1);
        return source.GetPixel32(px, py);
    };
    // Blends along x in two neighbouring rows, then between the rows. The weights add up to one,
    // so the rounded result stays within 0 to 255.
    const auto channel = [&](auto pick) {
        const float top = static_cast<float>(pick(at(x0, y0))) * (1 - fx) + static_cast<float>(pick(at(x0 + 1, y0))) * fx;
        const float bottom = static_cast<float>(pick(at(x0, y0 + 1))) * (1 - fx) + static_cast<float>(pick(at(x0 + 1, y0 + 1))) * fx;
        return static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
    };
    return {channel([](engine::Color32 c) { return c.r; }), channel([](engine::Color32 c) { return c.g; }),
            channel([](engine::Color32 c) { return c.b; }), channel([](engine::Color32 c) { return c.a; })};
}

TEST(TextureScalingTest, ScalingMatchesABilinearReferenceAndReusesItsTarget) {
    testing::GameWorld game;
    engine::Texture2D source(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Red changes only along x and green only along y, so swapped axes or channels cannot
            // go unnoticed.
            source.SetPixel32(x, y, {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 120),
                                     static_cast<uint8_t>((x * 37 + y * 91) % 256), static_cast<uint8_t>(255 - x * 10)});
        }
    }
    // Covers shrinking, the unchanged size, an uneven enlargement and a large one.
    for (const auto& [width, height] : {std::pair{2, 2}, std::pair{5, 3}, std::pair{8, 7}, std::pair{64, 64}}) {
        const auto resized = TextureScaling::ResizeTexture2D(source, width, height);
        ASSERT_TRUE(resized) << resized.error().message;
        const auto& scaled = *resized;
        ASSERT_EQ(scaled->width(), width);
        ASSERT_EQ(scaled->height(), height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const engine::Color32 got = scaled->GetPixel32(x, y), want = BilinearReference(source, width, height, x, y);
                // One step of tolerance allows for the two samplers rounding differently.
                EXPECT_NEAR(got.r, want.r, 1) << width << "x" << height << " at " << x << "," << y;
                EXPECT_NEAR(got.g, want.g, 1) << width << "x" << height << " at " << x << "," << y;
                EXPECT_NEAR(got.b, want.b, 1) << width << "x" << height << " at " << x << "," << y;
                EXPECT_NEAR(got.a, want.a, 1) << width << "x" << height << " at " << x << "," << y;
            }
        }
    }
    TextureScaling::EnsureRenderTexture(128, 128);
    // Only the address is compared: a resize to the size already held must keep the same target
    // object.
    const auto* target = TextureScaling::reusableRT.get().get();
    ASSERT_TRUE(TextureScaling::ResizeTexture2D(source, 128, 128));
    EXPECT_EQ(TextureScaling::reusableRT.get().get(), target);
}

}  // namespace
}  // namespace zorbel
