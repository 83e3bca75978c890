#pragma once
// A colour that varies over time 0..1, given by colour keys and, apart from
// them, alpha keys. There is no limit on the number of keys: blending two
// gradients takes the union of their key times, again and again.
#include "engine/graphics/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;  // alpha is ignored: the alpha keys give it
    float time = 0;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

// Blend mixes the two keys around a time linearly; Fixed holds each key's
// value from the previous key's time up to its own.
enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    // Opaque white: white at times 0 and 1, alpha 1 at times 0 and 1.
    Gradient();
    Gradient(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys,
             GradientMode mode = GradientMode::Blend);

    // Keys are kept sorted by time (keys of equal time keep their order).
    void SetKeys(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys);
    const std::vector<GradientColorKey>& color_keys() const { return color_keys_; }
    const std::vector<GradientAlphaKey>& alpha_keys() const { return alpha_keys_; }

    GradientMode mode = GradientMode::Blend;

    // Before the first key its value holds, after the last key the last's. With
    // no colour keys the colour is white; with no alpha keys alpha is 1.
    Color Evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> color_keys_;
    std::vector<GradientAlphaKey> alpha_keys_;
};

// As templates write one: {"colorKeys": [[time, colour], ...], "alphaKeys":
// [[time, alpha], ...], "mode": "Blend" | "Fixed"} (defined in
// engine/assets/JsonFormats.cpp).
void from_json(const nlohmann::json& value, Gradient& gradient);

}  // namespace engine
