#include "framework/ColorUtils.h"

namespace zorbel::ColorUtils {

float ComputeLuminance(const glm::vec3& linearRGB) {
    return 0.2126f * linearRGB.x + 0.7152f * linearRGB.y + 0.0722f * linearRGB.z;
}

glm::vec3 ToVector3(const engine::Color& c) { return {c.r, c.g, c.b}; }

engine::Color MatchDarkness(const engine::Color& inputColor, const engine::Color& referenceColor) {
    const glm::vec3 input = ToVector3(inputColor.linear());
    const float l_in = ComputeLuminance(input);
    const float l_ref = ComputeLuminance(ToVector3(referenceColor.linear()));
    const glm::vec3 matched = l_in < 0.00001f ? glm::vec3(l_ref) : input * (l_ref / l_in);
    const engine::Color linear{matched.x, matched.y, matched.z, inputColor.a};
    return linear.gamma();
}

}  // namespace zorbel::ColorUtils
