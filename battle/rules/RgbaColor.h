#pragma once
// A colour as the rules hand it to the screen (linear 0..1 channels); the
// battle screens turn it into the engine's colour.
namespace zorbel {

struct RgbaColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

}  // namespace zorbel
