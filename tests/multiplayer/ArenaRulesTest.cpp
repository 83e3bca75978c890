// The arena's rules with scripted draws: the opponent's pair, name, levels and
// first move, the cache's choice of slots, and the experience tables.
#include "multiplayer/Experience.h"
#include "multiplayer/GeneratedOpponent.h"
#include "tests/support/ScriptedDraws.h"

#include <gtest/gtest.h>

#include <map>

namespace zorbel {
namespace {

using testing::ScriptedDraws;

struct LevelsCase {
    const char* name;
    int32_t player_level;
    std::array<int32_t, 3> fighters;
    std::deque<float> chances, uniforms;
    std::deque<int32_t> belows;
    int32_t enemy_player_level;
    std::array<int32_t, 3> levels;
};

class EnemyLevelsTest : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(EnemyLevelsTest, ShapesTheOpponentAfterThePlayer) {
    const LevelsCase& c = GetParam();
    ScriptedDraws draws;
    draws.chances = c.chances;
    draws.uniforms = c.uniforms;
    draws.belows = c.belows;
    const EnemyLevels shaped = CalcEnemyLevels(c.player_level, c.fighters, draws);
    EXPECT_EQ(shaped.enemy_player_level, c.enemy_player_level);
    EXPECT_EQ(shaped.levels, c.levels);
    EXPECT_TRUE(draws.chances.empty() && draws.uniforms.empty() && draws.belows.empty()) << "draws left over";
}

INSTANTIATE_TEST_SUITE_P(
    Bands, EnemyLevelsTest,
    ::testing::Values(
        // Strong band: t 1.0, p 1.1; total 30, a = 0.5 x 30, b = 0.5 x 15; picked b, c, a.
        LevelsCase{"strong", 10, {10, 10, 10}, {0.7f}, {1.0f, 1.1f, 0.5f, 0.5f}, {1, 1, 0}, 11, {7, 8, 15}},
        // Weak band (second chance below 0.333): t 0.1 of 9 is 0 and the levels floor at 1.
        LevelsCase{"weak_floor", 1, {3, 3, 3}, {0.2f, 0.1f}, {0.1f, 0.66f, 0.2f, 0.33f}, {0, 0, 0}, 1, {1, 1, 1}},
        // Middle band; player level 1 times p 0.9 cuts to 0, which becomes 1.
        LevelsCase{"middle", 1, {1, 1, 1}, {0.2f, 0.5f}, {1.0f, 0.9f, 0.2f, 0.33f}, {2, 0, 0}, 1, {3, 1, 1}},
        // Levels as high as a creature gets do not overflow.
        LevelsCase{"high", 1000, {1000, 1000, 1000}, {0.9f}, {1.1f, 1.2f, 0.55f, 0.66f}, {0, 0, 0}, 1200, {1815, 980, 505}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(GeneratedOpponentTest, TheFirstMatchAlwaysLetsThePlayerBegin) {
    const struct {
        int32_t total_battles;
        float chance;
        bool first;
    } cases[] = {{0, 0.99f, true}, {1, 0.99f, false}, {1, 0.665f, true}, {5, 0.666f, false}};
    for (const auto& c : cases) {
        ScriptedDraws draws;
        draws.chances = {c.chance};
        EXPECT_EQ(CalcYouGoFirst(c.total_battles, draws), c.first) << c.total_battles << " " << c.chance;
    }
}

TEST(GeneratedOpponentTest, AFullCacheDownloadsOneDrawnSlot) {
    ScriptedDraws draws;
    EXPECT_EQ(CachedSlots(false, draws), (std::array<bool, 3>{false, false, false}));
    const std::pair<float, std::array<bool, 3>> cases[] = {
        {0.1f, {false, true, true}}, {0.5f, {true, false, true}}, {0.666f, {true, true, false}}};
    for (const auto& [v, cached] : cases) {
        draws.chances = {v};
        EXPECT_EQ(CachedSlots(true, draws), cached) << v;
    }
}

TEST(GeneratedOpponentTest, APairStartsOnlyWithAnAnimalThatHasPartners) {
    const std::map<std::string, std::vector<std::string>> lists = {
        {"bat", {"", "  \t"}}, {"cat", {"dog", "", "owl "}}};
    const CrossListReader crosses = [&](const std::string& animal) -> std::optional<std::vector<std::string>> {
        auto found = lists.find(animal);
        if (found == lists.end()) return std::nullopt;
        return found->second;
    };
    ScriptedDraws draws;
    // "ant" has no list, "bat" only blank lines: both are passed over; of cat's partners the second, as it stands.
    draws.belows = {0, 0, 0, 1};
    const auto pair = DrawAnimalPair({"ant", "bat", "cat"}, crosses, draws);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->animal_a, "cat");
    EXPECT_EQ(pair->animal_b, "owl ");
    EXPECT_FALSE(DrawAnimalPair({"ant", "bat"}, crosses, draws));
}

TEST(GeneratedOpponentTest, TheNameComesFromTheLanguageTwoTimesInThree) {
    ScriptedDraws draws;
    draws.chances = {0.4f};
    EXPECT_EQ(DrawUsernameFile("hindi", draws), "Hindi_usernames");
    draws.chances = {0.4f};
    EXPECT_EQ(DrawUsernameFile("klingon", draws), "English_usernames");
    // Switching never lands on the stored language's own list: it is taken out first.
    draws.chances = {0.1f};
    draws.belows = {6};
    EXPECT_EQ(DrawUsernameFile("hindi", draws), "English_usernames");
    draws.chances = {0.1f};
    draws.belows = {6};
    EXPECT_EQ(DrawUsernameFile("english", draws), "Hindi_usernames");

    draws.belows = {1};
    EXPECT_EQ(DrawUsername({"Ann", " ", "Bo b"}, draws), "Bo b");
    EXPECT_EQ(DrawUsername({"", "\t"}, draws), "???");
}

TEST(ExperienceTest, EachLevelAsksForMore) {
    EXPECT_EQ(NextExpAfterLevelUp(0), 5);
    EXPECT_EQ(NextExpAfterLevelUp(1), 20);
    EXPECT_EQ(NextExpAfterLevelUp(2), 30);
    EXPECT_EQ(NextExpAfterLevelUp(40), 30);
}

TEST(ExperienceTest, AwardsFollowTheOutcome) {
    const struct {
        round_outcome outcome;
        int32_t low, high;
    } cases[] = {{round_outcome::win, 15, 19},
                 {round_outcome::tie, 14, 17},
                 {round_outcome::loss, 10, 12},
                 {round_outcome::opponent_left, 10, 12},
                 {round_outcome::no_battle, 10, 10}};
    for (const auto& c : cases) {
        ScriptedDraws lowest, highest;
        highest.belows = {c.high - c.low};
        EXPECT_EQ(DrawPlayerXp(c.outcome, lowest), c.low);
        EXPECT_EQ(DrawPlayerXp(c.outcome, highest), c.high);
    }
    ScriptedDraws draws;
    draws.belows = {0, 5};
    EXPECT_EQ(DrawFighterXp(draws), 6);
    EXPECT_EQ(DrawFighterXp(draws), 11);
}

}  // namespace
}  // namespace zorbel
