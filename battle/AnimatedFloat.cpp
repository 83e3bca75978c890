/*
 * Eases a float toward a goal: AnimateTo stores both endpoints and restarts the timer, and each
 * Process call then recomputes curr_value from the elapsed time.
 */
#include "battle/AnimatedFloat.h"

namespace zorbel {

AnimatedFloat::AnimatedFloat(float start, float length_ms) : curr_value(start), animation_length_ms(length_ms) {}

void AnimatedFloat::AnimateTo(float goal) {
    start_value = curr_value;
    goal_value = goal;
    animation_timer.Restart();
    animation_playing = true;
}

void AnimatedFloat::Process() {
    if (!animation_playing) return;
    const auto elapsed_ms = animation_timer.ElapsedMilliseconds();
    // Tested before the division below, so a length of zero lands on the goal at once.
    if (static_cast<float>(elapsed_ms) >= animation_length_ms) {
        curr_value = goal_value;
        animation_timer.Stop();
        animation_playing = false;
        return;
    }
    const float progress = static_cast<float>(elapsed_ms) / animation_length_ms;
    curr_value = CalculateSigmoidValue(progress, start_value, goal_value);
}

float AnimatedFloat::CalculateSigmoidValue(float progress, float start, float end) {
    // Smootherstep in double precision, stored as float.
    const double p = progress;
    // For p = 0.25 this is 0.015625 x 6.625, about 0.104: a slow start.
    const double eased = p * p * p * (p * (6 * p - 15) + 10);
    return static_cast<float>(start + (end - start) * eased);
}

}  // namespace zorbel
