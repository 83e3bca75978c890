#pragma once
// Circular mask sprites for the creature picture, made at run time: square
// pictures whose pixels are opaque white inside the shape and transparent
// outside. The sprite measures one unit (as many pixels per unit as the
// picture is wide), pivot at the centre.
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"

#include <memory>

namespace zorbel::MaskUtil {

// The lower half rounded into a half disc of radius dimension / 2, the upper
// half opaque. Throws std::out_of_range for a dimension below 2.
std::shared_ptr<engine::Sprite> CreateHalfCircleMask(int dimension, engine::FilterMode filterMode);
// A disc of radius (dimension / 2) x scale at the centre. Throws
// std::out_of_range for a dimension below 2 or a scale outside (0, 1].
std::shared_ptr<engine::Sprite> CreateFullCircleMask(int dimension, engine::FilterMode filterMode, float scale);

}  // namespace zorbel::MaskUtil
