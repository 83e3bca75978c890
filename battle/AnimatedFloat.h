#pragma once
// An eased value: AnimateTo starts a smootherstep from the current value to a
// goal over a fixed number of milliseconds of the World's clock; Process
// advances it. The camera's zoom, orbit speed, focus and quick turns are four.
#include "engine/core/Time.h"

namespace zorbel {

class AnimatedFloat {
public:
    AnimatedFloat(float start_value, float animation_length_ms);

    // From the current value; a call during a running animation starts over from where it is.
    void AnimateTo(float goal_value);
    void Process();
    // start + (end - start) x s(progress), s the smootherstep.
    static float CalculateSigmoidValue(float progress, float start, float end);

    float curr_value;
    float animation_length_ms;
    bool animation_playing = false;
    engine::Stopwatch animation_timer;
    float start_value = 0;
    float goal_value = 0;
};

}  // namespace zorbel
