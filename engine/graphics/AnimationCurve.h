#pragma once
// A float over time: keys with a value and the slopes (value per second) on
// either side; between two keys a cubic Hermite segment using the left key's
// out-tangent and the right key's in-tangent. Before the first key the curve
// holds the first value, after the last key the last (clamped at both ends).
#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;
    float out_tangent = 0;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (time_start, value_start) to (time_end, value_end).
    static AnimationCurve Linear(float time_start, float value_start, float time_end, float value_end);

    // Inserts keeping the keys ordered by time, after any key of equal time;
    // returns the new key's index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    // 0 without keys. An infinite tangent on either side of a segment makes it
    // a step: the left key's value holds until the right key.
    float Evaluate(float time) const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

// As templates write one: a list of keys, each [time, value] or [time, value,
// inTangent, outTangent], the form clips use (defined in
// engine/assets/JsonFormats.cpp).
void from_json(const nlohmann::json& value, AnimationCurve& curve);

}  // namespace engine
