/*
 * Checks how a gradient turns two separate key lists, one for colour and one for alpha, into a
 * single colour at a given time. Keys are put in time order first, then each list is evaluated on
 * its own and the results are joined. Outside the keys the nearest end value holds, and an empty
 * list counts as white or as full alpha.
 */
#include "engine/graphics/Gradient.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

void ExpectColorNear(const Color& actual, const Color& expected, float time) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << "t=" << time;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << "t=" << time;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << "t=" << time;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << "t=" << time;
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    Gradient g;
    for (float t : {-1.0f, 0.0f, 0.5f, 2.0f}) EXPECT_EQ(g.Evaluate(t), Color::white());
}

TEST(Gradient, ColourAndAlphaKeysBlendSeparately) {
    // Keys given out of order; the sparkle fade: alpha 0, 0.8 at 0.666, 0.
    Gradient g({{Color(0, 0, 1), 0.7f}, {Color(1, 0, 0), 0.0f}}, {{0, 1}, {0.8f, 0.666f}, {0, 0}});
    // The key at 0.7 was given first, so a front key at 0 shows that the list was sorted.
    EXPECT_EQ(g.color_keys().front().time, 0.0f);
    EXPECT_EQ(g.alpha_keys()[1].time, 0.666f);
    struct Case {
        float t;
        Color expected;
    };
    // At 0.85 the colour is past its last key and stays blue, while alpha is 0.184 into the final
    // span of 0.334 and has dropped to about 0.36.
    const Case cases[] = {
        {-0.5f, Color(1, 0, 0, 0)},       {0.0f, Color(1, 0, 0, 0)},
        {0.35f, Color(0.5f, 0, 0.5f, 0.8f * 0.35f / 0.666f)},
        {0.666f, Color(1 - 0.666f / 0.7f, 0, 0.666f / 0.7f, 0.8f)},
        {0.7f, Color(0, 0, 1, 0.8f * (1 - 0.034f / 0.334f))},
        {0.85f, Color(0, 0, 1, 0.8f * (1 - 0.184f / 0.334f))},
        {1.0f, Color(0, 0, 1, 0)},        {3.0f, Color(0, 0, 1, 0)},
    };
    for (const auto& c : cases) ExpectColorNear(g.Evaluate(c.t), c.expected, c.t);
}

TEST(Gradient, ManyKeysAndFixedMode) {
    std::vector<engine::GradientColorKey> keys;
    for (int i = 0; i <= 20; ++i) keys.push_back({Color(i / 20.0f, 0, 0), i / 20.0f});
    Gradient g(keys, {{1, 0}});
    // Each key's red equals its time, so the blend must return t itself, also between keys: 0.33
    // lies between 0.30 and 0.35.
    for (float t : {0.0f, 0.33f, 0.5f, 0.77f, 1.0f}) ExpectColorNear(g.Evaluate(t), Color(t, 0, 0, 1), t);

    // In fixed mode a key's colour holds up to and including its time, so 0.25 is still red and
    // 0.26 is green.
    Gradient fixed({{Color(1, 0, 0), 0.25f}, {Color(0, 1, 0), 0.75f}}, {{1, 0}}, GradientMode::Fixed);
    ExpectColorNear(fixed.Evaluate(0.1f), Color(1, 0, 0, 1), 0.1f);
    ExpectColorNear(fixed.Evaluate(0.25f), Color(1, 0, 0, 1), 0.25f);
    ExpectColorNear(fixed.Evaluate(0.26f), Color(0, 1, 0, 1), 0.26f);
    ExpectColorNear(fixed.Evaluate(0.9f), Color(0, 1, 0, 1), 0.9f);
}

TEST(Gradient, EmptyKeyListsFallBackToOpaqueWhite) {
    Gradient g({}, {});
    EXPECT_EQ(g.Evaluate(0.4f), Color::white());
    Gradient only_alpha({}, {{0.25f, 0}});
    EXPECT_EQ(only_alpha.Evaluate(0.4f), Color(1, 1, 1, 0.25f));
}

}  // namespace
