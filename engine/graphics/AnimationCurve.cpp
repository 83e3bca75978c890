/*
 * Keys enter through AddKey, which keeps the list sorted by time, so Evaluate can binary search it
 * for the segment to sample.
 */
#include "engine/graphics/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const auto& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float time_start, float value_start, float time_end, float value_end) {
    // Equal times would make the slope divide by zero, so a single flat key with value_start is
    // kept and value_end is dropped.
    if (time_start == time_end) return AnimationCurve({Keyframe{time_start, value_start, 0, 0}});
    const float slope = (value_end - value_start) / (time_end - time_start);
    return AnimationCurve({Keyframe{time_start, value_start, 0, slope}, Keyframe{time_end, value_end, slope, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Among keys at 0, 1, 1 and 2, time 1 picks the second key at 1 as k0 and the key at 2 as k1,
    // so dt stays above zero.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    if (std::isinf(k0.out_tangent) || std::isinf(k1.in_tangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per second, so dt scales them to the segment. From 0 to 10 with zero tangents,
    // s = 0.25 gives h01 = 0.15625 and a result of 1.5625.
    return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

}  // namespace engine
