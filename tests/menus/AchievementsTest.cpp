// The achievements: both list grammars, the evaluation of a creation as a
// table of what it unlocks and pays, the tiers' completeness and progress,
// the notification and the unlock list, on the shipped game.
#include "core/MainController.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "menus/AchievementLists.h"
#include "menus/AchievementsControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

using Tier = Achievement::difficulty_tier;

// Two parser tests run on plain lines of text without a game; the rest start the game and mostly
// swap its achievement list for a short one built by List. From there a test sets the stored
// counts it needs, passes a Creation to Evaluate, and reads the outcome from the preferences, the
// round's unlock list, the popup or the notification. The preferences carry over from one Evaluate
// to the next within a test, so the order of the calls matters.
TEST(AchievementListsTest, AKeyListReadsItsFormsAndSkipsBadLines) {
    const AchievementListParse parse = ParseAchievementList({
        "==== a heading",
        "description: before any key",
        "[ cr1 ]",
        "description:   Create your first creature  ",
        "",
        "[mono[3]]",
        "variable: total_3_stars ",
        "what is this",
        "   ",
        "[last]",
    });
    // "last" counts although neither a description nor a variable follows it.
    ASSERT_EQ(parse.achievements.size(), 3u);
    EXPECT_EQ(parse.achievements[0].key, "cr1");
    EXPECT_EQ(parse.achievements[0].description, "Create your first creature");
    // Inner brackets go as well as the outer ones: "[mono[3]]" gives "mono3".
    EXPECT_EQ(parse.achievements[1].key, "mono3");
    // A variable loses the blank after its colon but keeps the one at its end, while a description
    // is trimmed on both sides.
    EXPECT_EQ(parse.achievements[1].variable, "total_3_stars ");
    EXPECT_EQ(parse.achievements[2].key, "last");
    ASSERT_EQ(parse.problems.size(), 2u);
    EXPECT_NE(parse.problems[0].find("line 2"), std::string::npos);
    EXPECT_NE(parse.problems[1].find("what is this"), std::string::npos);
}

TEST(AchievementListsTest, AnAnimalStarsListTakesAnimalEqualsStars) {
    const AchievementListParse parse = ParseAnimalStarsList({"unicorn=7", "black hole=10", "", "cat", "dog=seven", "owl= 9"});
    ASSERT_EQ(parse.achievements.size(), 3u);
    EXPECT_EQ(parse.achievements[0].key, "got_highest_stars_unicorn");
    EXPECT_EQ(parse.achievements[0].animal_stars_animal, "unicorn");
    EXPECT_EQ(parse.achievements[0].animal_stars_max, 7);
    EXPECT_TRUE(parse.achievements[0].is_animal_stars_achievement);
    EXPECT_EQ(parse.achievements[1].animal_stars_animal, "black hole");
    // A blank before the number is accepted. "owl" is third because the two bad lines before it
    // leave no entry.
    EXPECT_EQ(parse.achievements[2].animal_stars_max, 9);
    // "cat" has no equals sign and "dog=seven" no number; the empty line is passed over silently.
    EXPECT_EQ(parse.problems.size(), 2u);
}

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.StartUp()); }

    AchievementsControl& Control() { return *AchievementsControl::Instance; }
    engine::KeyValueStore& Prefs() { return game.prefs(); }

    // A display list of our own: each tier's header and the keys given.
    void List(const std::vector<std::pair<Tier, std::vector<std::string>>>& tiers) {
        AchievementsControl& control = Control();
        control.achievements.clear();
        // The tier counts are fields apart from the list, so they are zeroed with it and raised by
        // one for each key added below.
        control.n_easy_achievements = control.n_medium_achievements = control.n_hard_achievements =
            control.n_extreme_achievements = 0;
        for (const auto& [tier, keys] : tiers) {
            control.CreateAchievementSpacer("Tier", tier);
            for (const std::string& key : keys) {
                ListedAchievement listed;
                if (key.starts_with(animal_stars_key_prefix)) {
                    // A key such as "got_highest_stars_unicorn=7" loses its prefix, and
                    // "unicorn=7" goes through the real parser. at(0) throws if that yields
                    // nothing, so a mistyped key cannot pass unnoticed.
                    listed = ParseAnimalStarsList({key.substr(std::string(animal_stars_key_prefix).size())}).achievements.at(0);
                } else {
                    listed.key = key;
                    // The popup test expects this wording, as in "Do mono4".
                    listed.description = "Do " + key;
                }
                control.achievements.push_back(std::make_unique<Achievement>(listed, tier));
                // The conditional picks one of the four fields itself, not a copy, so the
                // increment lands in that tier's count.
                ++(tier == Tier::easy     ? control.n_easy_achievements
                   : tier == Tier::medium ? control.n_medium_achievements
                   : tier == Tier::hard   ? control.n_hard_achievements
                                          : control.n_extreme_achievements);
            }
            control.AddAchievementEmptysSpace();
        }
    }

    // Copies the keys out because the round's list holds bare pointers, and List destroys the
    // achievements it replaces. Call it after Evaluate and before the next List.
    std::vector<std::string> Unlocked() {
        std::vector<std::string> keys;
        for (const Achievement* achievement : Control().achievements_unlocked_this_round) keys.push_back(achievement->key);
        return keys;
    }

    AchievementsControl::Creation Creation(int32_t stars, std::array<int32_t, 8> points = {},
                                           std::string dad = "cat", std::string mom = "dog") {
        return {stars, std::move(dad), std::move(mom), points};
    }

    testing::GameWorld game;
};

TEST_F(AchievementsTest, TheShippedListsLoadWithEveryTier) {
    const AchievementsControl& control = Control();
    EXPECT_GT(control.n_easy_achievements, 0);
    EXPECT_GT(control.n_medium_achievements, 0);
    EXPECT_GT(control.n_hard_achievements, 0);
    EXPECT_GT(control.n_extreme_achievements, 0);
    // The list mixes several entry types, so the casts check its shape: it starts with a tier
    // header and ends with an empty space.
    EXPECT_TRUE(dynamic_cast<const AchievementSpacer*>(control.achievements.front().get()));
    EXPECT_TRUE(dynamic_cast<const AchievementEmptySpace*>(control.achievements.back().get()));
    EXPECT_TRUE(testing::GameWorld::PendingErrorLines().empty());
}

TEST_F(AchievementsTest, ACreationUnlocksWhatItsStarsAndGradesReach) {
    struct Case {
        const char* what;
        // Evaluate counts the creation itself: 0 before makes it the first and unlocks "cr1", 9
        // before makes it the tenth and unlocks "cr10". The 3 in the other rows keeps clear of
        // both.
        int32_t breeds_before;
        AchievementsControl::Creation creation;
        // Compared in order, and the order is Evaluate's, not the list's: the numbers of As come
        // first, then the B, A and A+ grades. Keys that List left out do not appear, which is why
        // utility at 13 points shows no "utility_B".
        std::vector<std::string> unlocked;
    };
    // Strength, Speed, Intelligence, Utility, Value, Convenience, Beauty, Mystical.
    const std::vector<Case> cases = {
        {"the first creation", 0, Creation(2), {"cr1"}},
        {"the tenth, five stars", 9, Creation(5), {"cr10", "mono5"}},
        {"speed A-", 3, Creation(1, {0, 11, 0, 0, 0, 0, 0, 0}), {"n_As_1", "speed_B", "speed_A"}},
        {"speed B-", 3, Creation(1, {0, 8, 0, 0, 0, 0, 0, 0}), {"speed_B"}},
        {"utility A+", 3, Creation(1, {0, 0, 0, 13, 0, 0, 0, 0}), {"n_As_1", "utility_A", "utility_A+"}},
        {"three As", 3, Creation(1, {11, 12, 13, 0, 0, 0, 0, 0}),
         {"n_As_1", "n_As_2", "n_As_3", "strength_B", "speed_B", "intelligence_B", "strength_A", "speed_A",
          "intelligence_A", "intelligence_A+"}},
        {"eleven stars", 3, Creation(11), {}},
        {"a unicorn of seven", 3, Creation(7, {}, "cat", "unicorn"), {"mono7", "got_highest_stars_unicorn"}},
        {"a unicorn of six", 3, Creation(6, {}, "unicorn", "cat"), {"mono6"}},
    };
    for (const Case& c : cases) {
        // Clears the unlock flags of the row before, which would otherwise keep a key from being
        // unlocked again. It has to come before total_breeds is set.
        Prefs().DeleteAll();
        List({{Tier::easy, {"cr1", "cr10", "mono5", "mono6", "mono7", "speed_B", "strength_B", "intelligence_B"}},
              {Tier::medium,
               {"n_As_1", "n_As_2", "n_As_3", "speed_A", "strength_A", "intelligence_A", "utility_A",
                "got_highest_stars_unicorn=7"}},
              {Tier::hard, {"utility_A+", "intelligence_A+"}}});
        Prefs().SetInt("total_breeds", c.breeds_before);
        Control().Evaluate(c.creation);
        EXPECT_EQ(Unlocked(), c.unlocked) << c.what;
        EXPECT_EQ(Prefs().GetInt("total_breeds", 0), c.breeds_before + 1) << c.what;
        for (const std::string& key : c.unlocked) EXPECT_EQ(Prefs().GetInt("achieve_unlocked_" + key, 0), 1) << c.what;
    }
}

TEST_F(AchievementsTest, DistinctPairsCountOncePerUnorderedPairUpToTen) {
    List({{Tier::easy, {"10_of_5star", "supreme_3"}}});
    Prefs().SetInt("total_breeds", 5);
    Control().Evaluate(Creation(5, {}, "cat", "dog"));
    Control().Evaluate(Creation(5, {}, "dog", "cat"));
    // Cat with dog and dog with cat are one pair, so two creations count once.
    EXPECT_EQ(Prefs().GetInt("total_5_stars", 0), 1);
    const char* animals[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    // Nine new partners for the dog take the count from 1 to 10.
    for (const char* animal : animals) Control().Evaluate(Creation(5, {}, animal, "dog"));
    EXPECT_EQ(Prefs().GetInt("total_5_stars", 0), 10);
    EXPECT_EQ(Prefs().GetInt("achieve_unlocked_10_of_5star", 0), 1);
    // The slots count from 0: cat and dog took slot 0, "a" slot 1, and so "i" slot 9, the last
    // one.
    EXPECT_EQ(Prefs().GetString("list_5_stars_9_animal_a", ""), "i");
    // An eleventh pair leaves the count at ten.
    Control().Evaluate(Creation(5, {}, "lion", "dog"));
    EXPECT_EQ(Prefs().GetInt("total_5_stars", 0), 10);

    for (const char* animal : {"a", "b", "c"}) Control().Evaluate(Creation(10, {}, animal, "owl"));
    EXPECT_EQ(Prefs().GetInt("achieve_unlocked_supreme_3", 0), 1);
}

TEST_F(AchievementsTest, ATierPaysOnceWhenEveryListedAchievementIsUnlocked) {
    // The stored count says the easy tier is done, but one listed key is still locked.
    List({{Tier::easy, {"cr1", "mono3"}}, {Tier::medium, {}}, {Tier::hard, {"mono4"}}});
    // Deliberately at odds with the unlock flags, to show that the reward follows the flags and
    // not this number.
    Prefs().SetInt("achieves_n_easy", 2);
    // Makes the next creation the sixth, so "cr1" is not unlocked by it.
    Prefs().SetInt("total_breeds", 5);
    // The first-run grant is in the count already.
    const int32_t first_run = Prefs().GetInt("shuffle_tokens", 0);
    Control().Evaluate(Creation(3));
    // Medium lists nothing: no free reward. Easy: mono3 now, cr1 still locked.
    EXPECT_EQ(Prefs().GetInt("got_easy_achieves_token", 0), 0);
    // A tier with nothing listed must not pass as complete merely because nothing in it is locked.
    EXPECT_EQ(Prefs().GetInt("got_medium_achieves_token", 0), 0);
    EXPECT_EQ(Prefs().GetInt("shuffle_tokens", 0), first_run);
    // One of the two listed keys is unlocked. The empty medium tier below gives 0, not a division
    // by zero.
    EXPECT_FLOAT_EQ(Control().TierProgress(Tier::easy), 0.5f);
    EXPECT_FLOAT_EQ(Control().TierProgress(Tier::medium), 0.0f);

    // cr1 unlocked while no list held it still counts once a list does.
    Prefs().SetInt("achieve_unlocked_cr1", 1);
    // Four stars unlock "mono4" and complete hard. Easy completes in the same call, since the flag
    // set above is its last missing key.
    Control().Evaluate(Creation(4));
    EXPECT_EQ(Prefs().GetInt("got_hard_achieves_token", 0), 1);
    // Hard pays its 1 into reward_tokens, easy its 2 into shuffle_tokens.
    EXPECT_EQ(Prefs().GetInt("reward_tokens", 0), 1);
    EXPECT_EQ(Prefs().GetInt("got_easy_achieves_token", 0), 1);
    EXPECT_EQ(Prefs().GetInt("shuffle_tokens", 0), first_run + 2);
    // Hard first, then easy: the easy popup is the one left on screen.
    EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "REFRESH TOKENS");

    // Both tiers are still complete here; the stored got_ flags keep them from paying again.
    Control().Evaluate(Creation(4, {11}));
    EXPECT_EQ(Prefs().GetInt("shuffle_tokens", 0), first_run + 2);
    EXPECT_EQ(Prefs().GetInt("reward_tokens", 0), 1);
}

TEST_F(AchievementsTest, TheNotificationWaitsForTheSecondCreationAndItsListOpensOnce) {
    List({{Tier::easy, {"cr1", "mono3", "mono4", "n_As_1", "n_As_2", "strength_B"}}});
    Control().Evaluate(Creation(3));
    // Before its first use the notification may be unset or merely inactive; either counts as not
    // shown.
    EXPECT_FALSE(Control().text_achievement_nib && Control().text_achievement_nib->gameObject().activeInHierarchy());

    // Four stars and two grades of 11 unlock "mono4", "n_As_1", "n_As_2" and "strength_B". That
    // makes the x4 below, without the two keys of the first creation.
    Control().Evaluate(Creation(4, {11, 11}));
    ASSERT_TRUE(Control().text_achievement_nib);
    EXPECT_TRUE(Control().text_achievement_nib->gameObject().activeInHierarchy());
    EXPECT_EQ(Control().text_achievement_nib->text(), "x4 Achievements Unlocked!");

    Control().PressAchievementsHeader();
    PopupController& popups = *PopupController::Instance;
    EXPECT_EQ(popups.popup_header_text->text(), "YOU UNLOCKED");
    // The first two are written out and the other 4 - 2 = 2 are only counted.
    EXPECT_EQ(popups.popup_body_text->text(),
              "1) <i>\"Do mono4\"</i>\n\n 2)<i>\"Do n_As_1\"</i>\n\n +2 more achievements");
    popups.PressPopupOkay();
    // The popup was closed just before, so none here means that the second press opened nothing.
    Control().PressAchievementsHeader();
    EXPECT_EQ(popups.curr_popup, PopupController::popup::none);
}

TEST_F(AchievementsTest, AnAnimalStarsDescriptionNamesItsAnimalAndStars) {
    List({{Tier::medium, {"got_highest_stars_unicorn=7", "got_highest_stars_cat=10"}}});
    // Index 0 is the tier's header, so the two keys stand at 1 and 2.
    const auto* seven = dynamic_cast<const Achievement*>(Control().achievements[1].get());
    const auto* ten = dynamic_cast<const Achievement*>(Control().achievements[2].get());
    ASSERT_TRUE(seven && ten);
    // Seven stars read as "7+", since more would do as well; ten is written without the plus.
    EXPECT_EQ(seven->GetTranslatedDescription(), "Create a 7+ star creature with a unicorn");
    EXPECT_EQ(ten->GetTranslatedDescription(), "Create a 10 star creature with a cat");
}

}  // namespace
}  // namespace zorbel
