#include "framework/ColorUtils.h"

#include <stdexcept>
#include <vector>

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

void LoadTwoColors(const std::string& line, engine::Color& firstColor, engine::Color& secondColor) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto comma = line.find(',', from);
        parts.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (parts.size() != 2) {
        throw std::invalid_argument("Expected exactly two colors separated by a comma, got " +
                                    std::to_string(parts.size()) + " parts. Full string=" + line);
    }
    engine::Color* out[2] = {&firstColor, &secondColor};
    for (size_t i = 0; i < 2; ++i) {
        const auto parsed = engine::ParseHtmlColor(parts[i]);
        if (!parsed) throw std::invalid_argument("Invalid HTML color string: '" + parts[i] + "'");
        *out[i] = *parsed;
    }
}

}  // namespace zorbel::ColorUtils
