#pragma once
// Colour arithmetic for colours of matching darkness: the menu gradient, the
// result view and the saved creatures screens derive theirs with it; and the
// two-colour texts that a clip or a result carries.
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"

#include <glm/vec3.hpp>

#include <string>

namespace zorbel::ColorUtils {

// `inputColor` with its hue kept and the luminance of `referenceColor`
// (in linear space, Rec. 709 weights); alpha stays the input's. A black
// input becomes the grey of the reference's luminance. Channels may exceed 1.
engine::Color MatchDarkness(const engine::Color& inputColor, const engine::Color& referenceColor);
float ComputeLuminance(const glm::vec3& linearRGB);
glm::vec3 ToVector3(const engine::Color& c);
// Parses "colourA,colourB" (HTML colours); anything else is an error that
// says what is wrong, and leaves both colours as they were.
engine::Status LoadTwoColors(const std::string& line, engine::Color& firstColor, engine::Color& secondColor);

}  // namespace zorbel::ColorUtils
