/*
 * Builds mask sprites by testing a shape function on each pixel of a square texture. The two
 * public functions check their arguments, then hand MakeMask a lambda that answers whether pixel
 * (x, y) is opaque. MakeMask fills the texture, uploads it and wraps it in a sprite.
 */
#include "framework/MaskUtil.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace zorbel::MaskUtil {
namespace {

void CheckDimension(int dimension) {
    if (dimension < 2) throw std::out_of_range("Dimension must be at least 2. (Parameter 'dimension')");
}

std::shared_ptr<engine::Sprite> MakeMask(int dimension, engine::FilterMode filterMode,
                                         const std::function<bool(int x, int y)>& opaque) {
    auto texture = std::make_shared<engine::Texture2D>(dimension, dimension);
    texture->filter_mode = filterMode;
    texture->wrap_mode = engine::TextureWrapMode::Clamp;
    const engine::Color32 white{255, 255, 255, 255};
    const engine::Color32 clear{0, 0, 0, 0};
    for (int y = 0; y < dimension; ++y) {
        for (int x = 0; x < dimension; ++x) texture->SetPixel32(x, y, opaque(x, y) ? white : clear);
    }
    // The picture is only ever drawn once uploaded.
    texture->Apply(true);
    return engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, static_cast<float>(dimension));
}

}  // namespace

std::shared_ptr<engine::Sprite> CreateHalfCircleMask(int dimension, engine::FilterMode filterMode) {
    CheckDimension(dimension);
    // Held in 64 bits so that the squares below cannot overflow int for a large dimension.
    const long long r = dimension / 2;
    return MakeMask(dimension, filterMode, [r](int x, int y) {
        // For dimension 4, r is 2: rows 2 and 3 are opaque, row 1 is opaque for x from 1 to 3, and
        // row 0 only at x = 2.
        if (y >= r) return true;
        const long long dy = r - y;
        const long long dx = x - r;
        return r * r >= dy * dy + dx * dx;
    });
}

std::shared_ptr<engine::Sprite> CreateFullCircleMask(int dimension, engine::FilterMode filterMode, float scale) {
    CheckDimension(dimension);
    // The first test is a negation so that NaN, which fails every ordered comparison, is refused
    // too.
    if (!(scale > 0) || scale > 1) {
        throw std::out_of_range("Scale must be greater than 0 and at most 1. (Parameter 'scale')");
    }
    const int r = dimension / 2;
    const double radius = static_cast<double>(r) * scale;
    return MakeMask(dimension, filterMode, [r, radius](int x, int y) {
        const double dy = y - r;
        const double dx = x - r;
        return radius * radius >= dy * dy + dx * dx;
    });
}

}  // namespace zorbel::MaskUtil
