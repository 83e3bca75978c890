// The rules of a combination's result: the shiny draw and its odds, what the
// reveal adds to the downloaded stats, and the star count-up's numbers.
#include "core/ResultStats.h"
#include "core/ShinyDraw.h"
#include "core/StarCountUp.h"
#include "framework/ShinyLook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorbel {
namespace {

// Tests the rules behind a combination's result as plain functions, with no game running.
// DrawShinyKind turns breed counts and a star count into a kind, and InjectResultStats then writes
// that kind's effect into the stats. OddsNumber works back from the raised star count to the odds
// that applied before the bonus, so the two must agree on the bonus size. The star count-up and
// the rarity names depend on the star count alone, apart from the speed of the count.
TEST(ShinyDraw, RegularBeforeFourThenTheScheduledGoldenThenChance) {
    struct Case {
        ShinyDrawCounts counts;
        int stars;
        double uniform;  // what the random draw would give; -1: it must not be asked
        draw_type kind;
    };
    const Case cases[] = {
        {{3, 3, 0}, 8, -1, draw_type::regular},
        {{3, 0, 1}, 8, -1, draw_type::regular},  // below four nothing else counts
        {{4, 4, 0}, 8, -1, draw_type::golden},   // the guaranteed one
        {{4, 5, 0}, 8, -1, draw_type::regular},  // scheduled later: no random golden before it
        {{5, 5, 0}, 8, -1, draw_type::golden},
        // After the guaranteed golden: 1 in 20 up to 6 stars, then 1 in (5 x stars - 10).
        {{9, 5, 1}, 6, 0.0499, draw_type::golden},
        {{9, 5, 1}, 6, 0.05, draw_type::regular},
        {{9, 5, 1}, 7, 0.0399, draw_type::golden},
        {{9, 5, 1}, 7, 0.04, draw_type::regular},
        {{9, 5, 1}, 10, 0.0249, draw_type::golden},
        {{9, 5, 1}, 10, 0.025, draw_type::regular},
    };
    for (const Case& c : cases) {
        // Counts the calls to the random source: one when chance decides, none when the schedule
        // does.
        int asked = 0;
        const auto uniform = [&] {
            ++asked;
            return c.uniform;
        };
        EXPECT_EQ(DrawShinyKind(c.counts, c.stars, uniform), c.kind)
            << c.counts.total_breeds << "/" << c.counts.when_get_first_shiny << "/" << c.counts.got_first_shiny << " at "
            << c.stars << " stars, u=" << c.uniform;
        EXPECT_EQ(asked, c.uniform < 0 ? 0 : 1);
    }
    // 5 x 8 - 10 = 30.
    EXPECT_DOUBLE_EQ(GoldenChance(8), 1.0 / 30);
}

TEST(ShinyDraw, OddsNumbersTakeTheBonusOffFirst) {
    struct Case {
        const char* kind;
        int stars;
        std::optional<int32_t> n;
    };
    // A golden creature shows its stars with the bonus of 3 included. Ten shown stars were seven
    // at the draw, and 5 x 7 - 10 gives 25; nine were six, which falls under the flat 1 in 20.
    // Kinds without odds give no number.
    const Case cases[] = {
        {"golden", 10, 25},   {"golden", 13, 40},     {"golden", 9, 20},   {"diamond", 11, 50},
        {"diamond", 14, 125}, {"iridescent", 14, 400}, {"iridescent", 8, 200}, {"", 10, std::nullopt},
        {"regular", 10, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OddsNumber(c.kind, c.stars), c.n) << c.kind << " " << c.stars;
    // The text around the number, in English without a translation table.
    EXPECT_EQ(GetOddsString("golden", 10, false), "1 in 25");
    EXPECT_EQ(GetOddsString("golden", 9, true), "1 in 20+");
    EXPECT_EQ(GetOddsString("", 10, true), "???");
}

TEST(InjectResultStats, AGoldenGetsItsBonusAndLabelAndEveryCreatureItsBookkeeping) {
    CreatureStats stats;
    stats.Set("Name", "Catdog");
    stats.Set("Stars", "8");
    stats.Set("level", "4");  // a key the stats text carries stays as it is
    ASSERT_TRUE(InjectResultStats(stats, {draw_type::golden, "Golden", "12/27/2026 4:00:00 PM", "cat", "dog"}));
    // The order matters in this comparison: Name and Stars are changed in place, and missing keys
    // are appended behind them. The golden bonus raises 8 stars to 11, and the level of 4 is not
    // reset.
    const std::vector<CreatureStats::Entry> expected = {
        {"Name", "Catdog (Golden)"}, {"Stars", "11"}, {"level", "4"}, {"Shiny", "golden"},
        {"Date Saved", "12/27/2026 4:00:00 PM"}, {"animal_a", "cat"}, {"animal_b", "dog"},
        {"curr_exp", "0"}, {"next_exp", "5"},
    };
    EXPECT_EQ(stats.entries(), expected);
    // The journal name undoes the label that the injection has just added.
    EXPECT_EQ(JournalName(stats.Get("Name")), "Catdog");

    CreatureStats regular;
    regular.Set("Name", "Batbee");
    regular.Set("Stars", "5");
    ASSERT_TRUE(InjectResultStats(regular, {draw_type::regular, "", "now", "bee", "bat"}));
    EXPECT_EQ(regular.Get("Name"), "Batbee");
    EXPECT_EQ(regular.Get("Stars"), "5");
    // A regular creature gets no Shiny key at all, so its absence is what marks it as regular.
    EXPECT_FALSE(regular.Contains("Shiny"));
    EXPECT_EQ(regular.Get("animal_a"), "bee") << "pick order, not cross order";

    CreatureStats broken;
    broken.Set("Stars", "many");
    const engine::Status refused = InjectResultStats(broken, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "Stars is not a whole number: 'many'");
    // The star count is checked before anything is written, so after a failure the stats still
    // hold just the one entry they came with.
    EXPECT_EQ(broken.entries().size(), 1u) << "a refused text gains nothing";
}

// The group has to end the name, and the spaces before it go too, however many. Of two groups the
// last one goes. A doubled opening bracket goes with its group, and a closing bracket without an
// opening one is left alone.
TEST(JournalName, DropsOneTrailingBracketedGroup) {
    const std::pair<const char*, const char*> cases[] = {
        {"Catdog (Golden)", "Catdog"}, {"Catdog  (Dorado)", "Catdog"}, {"Catdog", "Catdog"},
        {"Cat (x) dog", "Cat (x) dog"}, {"Cat (a) (b)", "Cat (a)"},   {"Cat ((b)", "Cat"},
        {"Cat)", "Cat)"},
    };
    for (const auto& [name, listed] : cases) EXPECT_EQ(JournalName(name), listed) << name;
}

TEST(StarCountUp, RowsOfTenAndTwoRowsFromEleven) {
    const StarRowLayout ten = ArrangeStarRow(10);
    ASSERT_EQ(ten.stars.size(), 10u);
    // Neighbouring stars are 92 apart and the row is centred on 0: ten stars have nine gaps, 828
    // in all, so they run from -414 to 414.
    EXPECT_EQ(ten.stars.front(), glm::vec2(-414, 0));
    EXPECT_EQ(ten.stars.back(), glm::vec2(414, 0));
    EXPECT_EQ(ten.background, glm::vec2(1000, 160));

    const StarRowLayout eleven = ArrangeStarRow(11);
    ASSERT_EQ(eleven.stars.size(), 11u);
    EXPECT_EQ(eleven.stars[0], glm::vec2(-230, 30));  // six on top
    EXPECT_EQ(eleven.stars[5], glm::vec2(230, 30));
    EXPECT_EQ(eleven.stars[6], glm::vec2(-184, -30));  // five below
    EXPECT_EQ(eleven.stars[10], glm::vec2(184, -30));
    // The width follows the longer row, 92 for each star plus 80: 6 x 92 + 80 = 632, just as ten
    // stars give 1000.
    EXPECT_EQ(eleven.background, glm::vec2(632, 185));
    EXPECT_TRUE(ArrangeStarRow(0).stars.empty());
}

TEST(StarCountUp, EachStarWaitsLongerAndSoundsHigherThanTheOneBefore) {
    struct Case {
        int stars;
        float speed;
        float first_wait, last_wait, last_pitch, before_lock_in, last_row_y;
        float folder_scale, background_height;
    };
    // The wait before star n is speed x (0.6 + 0.12 x (n - 1)) and its pitch 0.9 + 0.06 x (n - 1).
    // For the tenth star at speed 0.8 that is 0.8 x 1.68 = 1.344 and 1.44. The pause before the
    // lock-in is speed x (stars + 2) / 20, here 0.48. Speed scales the waits but leaves the pitch
    // alone.
    const Case cases[] = {
        {3, 0.8f, 0.48f, 0.672f, 1.02f, 0.2f, -9, 1, 185},
        {10, 0.8f, 0.48f, 1.344f, 1.44f, 0.48f, -9, 1, 185},
        {11, 0.8f, 0.48f, 1.44f, 1.5f, 0.52f, 8, 0.85f, 225},
        {22, 0.8f, 0.48f, 2.496f, 2.16f, 0.96f, 8, 0.85f, 225},
        {10, 0.1f, 0.06f, 0.168f, 1.44f, 0.06f, -9, 1, 185},  // the saved view's quick count
    };
    for (const Case& c : cases) {
        const StarCountUpPlan plan = PlanStarCountUp(c.stars, c.speed);
        ASSERT_EQ(plan.steps.size(), size_t(c.stars));
        EXPECT_NEAR(plan.steps.front().wait, c.first_wait, 1e-5) << c.stars;
        EXPECT_NEAR(plan.steps.back().wait, c.last_wait, 1e-5) << c.stars;
        EXPECT_NEAR(plan.steps.front().pitch, 0.9f, 1e-6) << c.stars;
        EXPECT_NEAR(plan.steps.back().pitch, c.last_pitch, 1e-5) << c.stars;
        EXPECT_EQ(plan.lock_in_pitch, plan.steps.back().pitch) << "the lock-in repeats the last pitch";
        EXPECT_NEAR(plan.wait_before_lock_in, c.before_lock_in, 1e-5) << c.stars;
        EXPECT_EQ(plan.steps.back().row_y, c.last_row_y) << c.stars;
        // The count starts in the single-row position even for eleven stars or more; the row moves
        // up to 8 later in the count, when a second row is needed.
        EXPECT_EQ(plan.steps.front().row_y, -9) << c.stars;
        EXPECT_EQ(plan.lock_in.folder_scale, c.folder_scale) << c.stars;
        EXPECT_EQ(plan.lock_in.background_height, c.background_height) << c.stars;
        EXPECT_EQ(plan.wait_after_lock_in, c.speed);
    }
    // A ten-star creature counts up in about 9.1 s.
    float total = 0;
    // The waits grow evenly, so their sum is ten times the average of the first and last: 10 x
    // (0.48 + 1.344) / 2 = 9.12.
    for (const StarStep& step : PlanStarCountUp(10, 0.8f).steps) total += step.wait;
    EXPECT_NEAR(total, 9.12f, 1e-4);
    // With no stars there is no last pitch to repeat, and the lock-in falls back to 1.
    EXPECT_EQ(PlanStarCountUp(0, 0.8f).lock_in_pitch, 1);
}

TEST(StarCountUp, RarityNamesFromThreeToTwentyTwo) {
    // Star counts outside 3 to 22 have no name, so callers have to handle an empty result.
    EXPECT_EQ(RarityOf(2), std::nullopt);
    EXPECT_EQ(RarityOf(23), std::nullopt);
    EXPECT_EQ(RarityOf(3)->english, "COMMON");
    EXPECT_EQ(RarityOf(10)->english, "SUPREME");
    // From 16 stars on, the names come with shiny_table set; 15 is the last one without it.
    EXPECT_FALSE(RarityOf(15)->shiny_table);
    EXPECT_EQ(RarityOf(15)->english, "KAPPA SUPREME");
    EXPECT_TRUE(RarityOf(16)->shiny_table);
    EXPECT_EQ(RarityOf(16)->english, "OMICRON SUPREME");
    EXPECT_EQ(RarityOf(22)->english, "ETERNAL SUPREME");
}

}  // namespace
}  // namespace zorbel
