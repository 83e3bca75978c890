#pragma once
// Colours as the game stores and mixes them: float RGBA in gamma (sRGB) space,
// with conversions to linear space for luminance work, byte colours for
// pixels, and the HTML colour texts found in stats files and rich text.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One pixel of a texture, 8 bits per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Channels mixed linearly; t is clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // The colour with r, g and b converted between spaces; alpha is unchanged.
    Color linear() const;
    Color gamma() const;

    // Each channel clamped to [0, 1] and rounded to the nearest byte.
    Color32 ToColor32() const;
    static Color FromColor32(const Color32& c);

    friend bool operator==(const Color&, const Color&) = default;
    friend Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend Color operator*(float s, const Color& x) { return x * s; }
};

// The sRGB transfer curve, for one channel in [0, 1].
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a
// colour name ("red", "white", "grey" ...; case-insensitive). A missing alpha
// is opaque. Anything else, white space included, gives nullopt.
std::optional<Color> ParseHtmlColor(std::string_view text);

// Upper-case hex of the colour's bytes: "RRGGBB" and "RRGGBBAA", without "#",
// as the rich-text colour tags are written ("<color=#" + hex + ">").
std::string ToHtmlStringRGB(const Color& color);
std::string ToHtmlStringRGBA(const Color& color);

// How scenes, templates and clips write a colour: an HTML colour text or
// [r, g, b(, a)]. Declared with the type so that every serialised colour field
// sees them (defined in engine/assets/JsonFormats.cpp).
void from_json(const nlohmann::json& value, Color& color);
void to_json(nlohmann::json& value, const Color& color);

}  // namespace engine
