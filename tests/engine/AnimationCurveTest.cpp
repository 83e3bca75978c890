#include "engine/graphics/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
    // Slopes chosen so each case is easy to work out by hand.
    AnimationCurve curve({Keyframe{0, 0, 0, 0}, Keyframe{2, 1, 0, 0}, Keyframe{3, 1, 2, -2}});
    struct Case {
        float t;
        float value;
    };
    const Case cases[] = {
        {-1, 0},     {0, 0},     {1, 0.5f},      // smooth step: half-way at the middle
        {0.5f, 0.15625f},                        // 3s^2 - 2s^3 with s = 0.25
        {2, 1},
        {2.5f, 0.75f},                           // 1 + h11 * dt * in-tangent = 1 + (0.125 - 0.25) * 2
        {3, 1},      {10, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-6f) << "t=" << c.t;
}

TEST(AnimationCurve, TangentsAreValuePerSecond) {
    // A straight line keeps its slope whatever the segment length.
    for (float length : {0.5f, 1.0f, 4.0f}) {
        AnimationCurve line = AnimationCurve::Linear(1, 10, 1 + length, 20);
        for (float s : {0.1f, 0.5f, 0.9f}) {
            EXPECT_NEAR(line.Evaluate(1 + s * length), 10 + 10 * s, 1e-4f) << "length " << length << " s " << s;
        }
    }
}

TEST(AnimationCurve, AddKeyKeepsOrderAndStepsOnInfiniteTangents) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1), 0);
    EXPECT_EQ(curve.AddKey(1, 5), 0);
    EXPECT_EQ(curve.AddKey(0, 3), 0);
    EXPECT_EQ(curve.AddKey(2, 7), 2);
    EXPECT_EQ(curve.AddKey(1, 6), 2);  // after the key of equal time
    ASSERT_EQ(curve.length(), 4);
    EXPECT_EQ(curve.keys()[1].value, 5);

    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 2, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 2);
}

}  // namespace
