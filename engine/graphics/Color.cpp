/*
 * Converts colours between float channels, bytes, text and the two colour spaces. ParseHtmlColor
 * sends text that starts with # to the hex parser and looks anything else up in a fixed table of
 * names; both paths build a Color32 and widen it to floats. The two writers go the other way
 * through ToColor32, so their text holds only what survives rounding to bytes.
 */
#include "engine/graphics/Color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping first keeps the product within what a byte can hold. 0.5 gives 127.5, which lround
// takes up to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The size check must come first, because std::equal reads as many characters from b as a has.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLowerAscii(x) == ToLowerAscii(y);
           });
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// The CSS basic colours and a few more names that content authors reach for.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"black", {0, 0, 0, 255}},         {"silver", {192, 192, 192, 255}},  {"gray", {128, 128, 128, 255}},
    {"grey", {128, 128, 128, 255}},    {"white", {255, 255, 255, 255}},   {"maroon", {128, 0, 0, 255}},
    {"red", {255, 0, 0, 255}},         {"purple", {128, 0, 128, 255}},    {"fuchsia", {255, 0, 255, 255}},
    {"magenta", {255, 0, 255, 255}},   {"green", {0, 128, 0, 255}},       {"lime", {0, 255, 0, 255}},
    {"olive", {128, 128, 0, 255}},     {"yellow", {255, 255, 0, 255}},    {"navy", {0, 0, 128, 255}},
    {"blue", {0, 0, 255, 255}},        {"teal", {0, 128, 128, 255}},      {"aqua", {0, 255, 255, 255}},
    {"cyan", {0, 255, 255, 255}},      {"orange", {255, 165, 0, 255}},    {"brown", {165, 42, 42, 255}},
    {"darkblue", {0, 0, 139, 255}},    {"lightblue", {173, 216, 230, 255}},
}};

std::optional<Color> ParseHexColor(std::string_view digits) {
    // Checking all digits up front keeps the -1 from HexValue out of the arithmetic below. Empty
    // text passes this loop and is turned down by its length.
    for (char c : digits) {
        if (HexValue(c) < 0) return std::nullopt;
    }
    // Alpha starts at 255, so the three and six digit forms, which never write it, come out
    // opaque.
    Color32 c{0, 0, 0, 255};
    uint8_t* channels[] = {&c.r, &c.g, &c.b, &c.a};
    if (digits.size() == 3 || digits.size() == 4) {
        // One digit per channel stands for that digit twice: "#F80" is "#FF8800".
        for (size_t i = 0; i < digits.size(); ++i) *channels[i] = static_cast<uint8_t>(HexValue(digits[i]) * 17);
    } else if (digits.size() == 6 || digits.size() == 8) {
        // The high digit comes first: F8 gives 15 * 16 + 8 = 248.
        for (size_t i = 0; i < digits.size() / 2; ++i) {
            *channels[i] = static_cast<uint8_t>(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
        }
    } else {
        return std::nullopt;
    }
    return Color::FromColor32(c);
}

std::string HexBytes(std::initializer_list<uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        // The high four bits go first and a leading zero is kept, so 10 becomes 0A.
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

// A t outside 0 to 1 extrapolates, and the result isn't clamped: from 0 to 1 at t = 1.5 gives 1.5.
Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Color::linear() const { return {GammaToLinearSpace(r), GammaToLinearSpace(g), GammaToLinearSpace(b), a}; }

Color Color::gamma() const { return {LinearToGammaSpace(r), LinearToGammaSpace(g), LinearToGammaSpace(b), a}; }

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::FromColor32(const Color32& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

float GammaToLinearSpace(float value) {
    // Near black the curve is a straight line, and above the threshold a power takes over; 0.5
    // comes out at about 0.214.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float value) {
    // This threshold is the other function's limit carried into linear space, 0.04045 / 12.92 or
    // about 0.00313, so both switch branches at the same colour. Negative values take the straight
    // line and never reach pow.
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
    // Hex digits without the # are only tried as a name, and so give nullopt.
    if (!text.empty() && text.front() == '#') return ParseHexColor(text.substr(1));
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoringAsciiCase(text, named.name)) return Color::FromColor32(named.value);
    }
    return std::nullopt;
}

std::string ToHtmlStringRGB(const Color& color) {
    Color32 c = color.ToColor32();
    return HexBytes({c.r, c.g, c.b});
}

std::string ToHtmlStringRGBA(const Color& color) {
    Color32 c = color.ToColor32();
    return HexBytes({c.r, c.g, c.b, c.a});
}

}  // namespace engine
