// The engine random: the ends of its ranges and its seeding.
#include "engine/core/Random.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(RandomTest, IntRangeExcludesItsUpperEndAndFloatRangeIncludesBoth) {
    RandomGenerator random(7);
    std::set<int> ints;
    float low = 1, high = 0;
    // With this many draws the odds of missing the lowest thousandth are about 0.999^20000, or two
    // in a billion, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 20000; ++i) {
        ints.insert(random.Range(3, 6));
        const float f = random.Range(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
        const float v = random.value();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    struct Case {
        int min, max, expected;
    };
    // An empty or reversed range gives its lower argument, and {-2, -1} holds only -2 because the
    // upper end is excluded.
    for (Case c : {Case{5, 5, 5}, Case{5, 4, 5}, Case{-2, -1, -2}}) EXPECT_EQ(random.Range(c.min, c.max), c.expected);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    const float reversed = random.Range(1.0f, 0.0f);
    EXPECT_TRUE(reversed >= 0.0f && reversed <= 1.0f);
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    RandomGenerator a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Two seeds may agree on single draws, so one difference in the hundred is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, AFixedSeedGivesEveryClockSeededGeneratorARepeatableSeed) {
    SeedSource a(5), b(5), c(6);
    std::set<uint32_t> seen;
    for (int i = 0; i < 50; ++i) {
        const uint32_t seed = a.Next();
        EXPECT_EQ(seed, b.Next());
        EXPECT_NE(seed, c.Next());
        seen.insert(seed);
    }
    EXPECT_EQ(seen.size(), 50u);  // each generator its own seed

    testing::TempFolder folder;
    WorldOptions options = testing::TestWorldOptions(folder.path());
    options.random_seed = 5;
    World world(options);
    // The World's seed option feeds NewSeed, and the first seed asked for here must be the first
    // of the sequence, so building the World may not use one up.
    EXPECT_EQ(Random::NewSeed(), SeedSource(5).Next());
}

}  // namespace
}  // namespace engine
