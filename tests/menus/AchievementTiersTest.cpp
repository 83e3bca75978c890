// The achievement tiers' table, row by row.
#include "menus/AchievementEntry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace zorbel {
namespace {

// Compares the tier table with a copy written out by hand, so a changed reward, text or file name
// has to be changed here too. Each expected row is looked up through TierOf, and its reward fields
// are compared only where the tier pays one.
TEST(AchievementTiers, EachTiersRow) {
    using Tier = Achievement::difficulty_tier;
    // The table's row laid flat: `paid` stands for whether the optional reward is there, and the
    // fields after it count only when it is true.
    struct Row {
        Tier tier;
        std::string name, title, list_file, animal_list_file;
        bool paid;
        std::string flag;
        int32_t amount;
        bool unlock_token;
        std::string header, unlocked_all, received, offer;
    };
    const Row expected[] = {
        {Tier::easy, "easy", "Easy~Achievements", "achievements_easy", "", true, "got_easy_achieves_token", 2, false,
         "REFRESH TOKENS", "You have unlocked all TOTAL Easy Achievements! Congrats!",
         "You have received 2 Refresh Tokens!", "Receive: 2 Refresh Tokens"},
        {Tier::medium, "medium", "Medium~Achievements", "achievements_medium", "achievements_medium_animals", true,
         "got_medium_achieves_token", 4, false, "REFRESH TOKENS",
         "You have unlocked all TOTAL Medium Achievements! Congrats!", "You have received 4 Refresh Tokens!",
         "Receive: 4 Refresh Tokens"},
        {Tier::hard, "hard", "Hard~Achievements", "achievements_hard", "achievements_hard_animals", true,
         "got_hard_achieves_token", 1, true, "UNLOCK TOKEN", "You have unlocked all TOTAL Hard Achievements! Congrats!",
         "You have received 1 Unlock Token!", "Receive: 1 Unlock Token"},
        {Tier::extreme, "extreme", "Extreme~Achievements", "achievements_extreme", "achievements_extreme_animals", false,
         "", 0, false, "", "", "", ""},
    };
    // The sizes must agree first, or a tier added to the table would go unchecked by the loop
    // below.
    ASSERT_EQ(std::size(expected), kAchievementTiers.size());
    for (const Row& want : expected) {
        const AchievementTier& row = TierOf(want.tier);
        SCOPED_TRACE(want.name);
        // Shows that the lookup found the row of the tier asked for, not merely some row.
        EXPECT_EQ(row.tier, want.tier);
        EXPECT_EQ(row.name, want.name);
        EXPECT_EQ(row.title, want.title);
        EXPECT_EQ(row.list_file, want.list_file);
        EXPECT_EQ(row.animal_list_file, want.animal_list_file);
        // Fatal, so the lines below never read a reward that the expected row does not have.
        ASSERT_EQ(row.reward.has_value(), want.paid);
        // Extreme pays nothing and stops here.
        if (!row.reward) continue;
        EXPECT_EQ(row.reward->flag, want.flag);
        EXPECT_EQ(row.reward->amount, want.amount);
        // Tells which token the amount counts: true for hard's 1 Unlock Token, false for the 2 and
        // 4 Refresh Tokens of easy and medium.
        EXPECT_EQ(row.reward->unlock_token, want.unlock_token);
        EXPECT_EQ(row.reward->header, want.header);
        EXPECT_EQ(row.reward->unlocked_all, want.unlocked_all);
        EXPECT_EQ(row.reward->received, want.received);
        EXPECT_EQ(row.reward->offer, want.offer);
    }
}

}  // namespace
}  // namespace zorbel
