/*
 * Rescales a colour to another's luminance and splits two-colour texts. MatchDarkness works in
 * linear space, where luminance is a weighted sum of the channels, and converts back with gamma()
 * at the end.
 */
#include "framework/ColorUtils.h"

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
    // An input of luminance 0.5 against a reference of 0.1 is scaled by 0.2. Near zero the ratio
    // would explode, hence the grey.
    const glm::vec3 matched = l_in < 0.00001f ? glm::vec3(l_ref) : input * (l_ref / l_in);
    const engine::Color linear{matched.x, matched.y, matched.z, inputColor.a};
    return linear.gamma();
}

engine::Status LoadTwoColors(const std::string& line, engine::Color& firstColor, engine::Color& secondColor) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto comma = line.find(',', from);
        // An empty line still yields one part, and a trailing comma yields an empty second part,
        // which passes the count and is left to ParseHtmlColor.
        parts.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (parts.size() != 2) {
        return engine::Error{"Expected exactly two colors separated by a comma, got " + std::to_string(parts.size()) +
                             " parts. Full string=" + line};
    }
    engine::Color parsed[2];
    for (size_t i = 0; i < 2; ++i) {
        const auto colour = engine::ParseHtmlColor(parts[i]);
        if (!colour) return engine::Error{"Invalid HTML color string: '" + parts[i] + "'"};
        parsed[i] = *colour;
    }
    firstColor = parsed[0];
    secondColor = parsed[1];
    return {};
}

}  // namespace zorbel::ColorUtils
