/*
 * Samples a colour from two independent key lists, one for colour and one for alpha, both held in
 * time order. Evaluate runs one template over each list, passing in how to read a key and how to
 * mix two, then overwrites the colour's alpha with the second result, so the alpha inside a colour
 * key has no effect.
 */
#include "engine/graphics/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// The keys around `time` and the mix factor between them, for either kind of key.
template <class Key, class Value, class Get, class Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto previous = next - 1;
    // An exact hit must return before the mode is looked at, or Fixed would already give the next
    // key.
    if (previous->time == time) return get(*previous);
    // Fixed takes the key that ends the interval: with keys at 0, 0.5 and 1, time 0.2 reads the
    // one at 0.5.
    if (mode == GradientMode::Fixed) return get(*next);
    const float f = (time - previous->time) / (next->time - previous->time);
    return mix(get(*previous), get(*next), f);
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // A stable sort leaves keys of equal time in the caller's order, which decides the one that
    // starts the next interval.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : color_keys_{{Color::white(), 0}, {Color::white(), 1}}, alpha_keys_{{1, 0}, {1, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys,
                   GradientMode gradient_mode)
    : mode(gradient_mode) {
    SetKeys(std::move(color_keys), std::move(alpha_keys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys) {
    SortByTime(color_keys);
    SortByTime(alpha_keys);
    color_keys_ = std::move(color_keys);
    alpha_keys_ = std::move(alpha_keys);
}

Color Gradient::Evaluate(float time) const {
    Color color = EvaluateKeys(
        color_keys_, time, mode, Color::white(), [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::LerpUnclamped(a, b, f); });
    color.a = EvaluateKeys(
        alpha_keys_, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
    return color;
}

}  // namespace engine
