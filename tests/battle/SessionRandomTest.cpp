// The session random is fixed to the bit: both devices of a friends match
// must draw the same values from the same seed.
#include <gtest/gtest.h>

#include "battle/rules/BattleShared.h"
#include "battle/rules/SessionRandom.h"
#include "tests/support/TestWorld.h"

namespace zorbel {
namespace {

struct Vector {
    int32_t seed;
    uint64_t bits[3];
    double draws[3];
};

// The negative seeds show the sign extension: -1 becomes a 64-bit state of all ones, while zero
// extension would start from 0xffffffff and give other values. Each double is its row's bits read
// as a fraction of 2^64: 0xe220... gives about 0.8833.
TEST(SessionRandom, MatchesKnownAnswersWithTheSeedSignExtended) {
    const Vector vectors[] = {
        {0, {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full},
         {0.8833108082136426, 0.43152799704850997, 0.026433771592597743}},
        {-1, {0xe4d971771b652c20ull, 0xe99ff867dbf682c9ull, 0x382ff84cb27281e9ull},
         {0.8939429202831845, 0.9125972035944532, 0.21948196289526756}},
        {INT32_MIN, {0xee1591ea220fb185ull, 0x4a69c0db2a03efbeull, 0x4c4df2838b6ad7dfull},
         {0.9300166317571541, 0.290676167971483, 0.2980643817094617}},
    };
    for (const Vector& v : vectors) {
        // Two generators from one seed, because each call moves the state on; sharing one would
        // pair the bits with the double of the next draw.
        SplitMix64Random bits(v.seed);
        SplitMix64Random doubles(v.seed);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bits.NextBits(), v.bits[i]) << "seed " << v.seed << " draw " << i;
            EXPECT_EQ(doubles.NextDouble(), v.draws[i]) << "seed " << v.seed << " draw " << i;
        }
    }
}

TEST(SessionRandom, SeededSessionsRepeatAndRangesScaleTheDraw) {
    BattleShared::CreateNewSessionRand(20261227);
    EXPECT_EQ(BattleShared::GetRandomValue(), 0.5145902842433338);
    // Written in the order of operations the rules use, because the comparison is exact and
    // another order could round the last bit differently.
    EXPECT_EQ(BattleShared::GetRandomRange(0.1, 0.25), (0.25 - 0.1) * 0.6577241200784025 + 0.1);
    BattleShared::CreateNewSessionRand(20261227);
    EXPECT_EQ(BattleShared::GetRandomValue(), 0.5145902842433338);
    // session_rand is shared by the whole test program, so it is cleared for the tests that
    // follow.
    BattleShared::session_rand.reset();
}

TEST(SessionRandom, AClockSeededSessionRepeatsOnAWorldWithAFixedSeed) {
    // The battle against a generated opponent seeds from the clock: a fixed seed replays it.
    const auto draws = [](uint32_t seed) {
        engine::testing::TempFolder folder;
        engine::WorldOptions options = engine::testing::TestWorldOptions(folder.path());
        options.random_seed = seed;
        // The world has to exist before CreateNewSessionRand is called without a seed. Building a
        // new one per call starts both runs with seed 11 from the same state.
        engine::World world(options);
        BattleShared::CreateNewSessionRand();
        // A braced list is evaluated from left to right, so the two draws land in drawing order.
        std::vector<double> values{BattleShared::GetRandomValue(), BattleShared::GetRandomValue()};
        BattleShared::session_rand.reset();
        return values;
    };
    EXPECT_EQ(draws(11), draws(11));
    EXPECT_NE(draws(11), draws(12));
}

}  // namespace
}  // namespace zorbel
