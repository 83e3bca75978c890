// The achievements screen on the shipped game: a tier's header with its
// recount and bar, an achievement unlocked in this run with its "NEW!" badge,
// and the badge gone once the screen is left after it was seen.
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/NibGeneric.h"
#include "framework/ScrollRegion.h"
#include "framework/WindowControl.h"
#include "menus/AchievementNib.h"
#include "menus/AchievementsControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

// Evaluates a creation, opens the achievements screen and reads the cells it built. IndexOf turns
// an achievement's key into its place in the control's list, and Cell finds the cell showing that
// place, so a test can go from key to cell. The screen is opened, left and opened again to show
// that a badge lasts for one viewing.
class AchievementsScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.StartUp()); }

    AchievementsControl& Control() { return *AchievementsControl::Instance; }
    // Matches on the index the cell carries, not on its position among the instantiated cells.
    // Null when no instantiated cell shows that index.
    AchievementNib* Cell(int index) {
        for (const auto& cell : Control().scroll_region->instantiated_dynamic_nibs) {
            if (cell->GetComponent<NibGeneric>()->index == index) return cell->GetComponent<AchievementNib>();
        }
        return nullptr;
    }
    int IndexOf(const std::string& key) {
        for (size_t i = 0; i < Control().achievements.size(); ++i) {
            // The list also holds tier headers and empty spaces, which have no key; the cast
            // passes over them.
            const auto* achievement = dynamic_cast<const Achievement*>(Control().achievements[i].get());
            if (achievement && achievement->key == key) return static_cast<int>(i);
        }
        return -1;
    }
    void Open() {
        Control().DelayedGotoAchievementsScreen(0);
        // Even with a delay of 0 the world is stepped before the scroll region is looked for.
        game.world().Step(2);
        ASSERT_TRUE(Control().scroll_region);
    }

    testing::GameWorld game;
};

TEST_F(AchievementsScreenTest, TheFirstTierShowsItsCountAndTheNewBadgeUntilSeen) {
    // Two stars and no grade points: as the first creation it unlocks "cr1" alone, hence the 1 in
    // the count below.
    AchievementsControl::Creation first{2, "cat", "dog", {}};
    Control().Evaluate(first);
    Open();
    AchievementNib* header = Cell(0);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->obj_spacer->activeSelf());
    EXPECT_EQ(header->text_spacer_name->text(), "Easy\nAchievements");
    EXPECT_EQ(header->text_spacer_n_unlocked->text(), "1/" + std::to_string(Control().n_easy_achievements) + " complete");
    // One unlocked achievement fills one share of the bar: with 20 in the tier, a twentieth of
    // bar_width.
    EXPECT_NEAR(header->spacer_slider_mask->sizeDelta().x, AchievementNib::bar_width / Control().n_easy_achievements, 0.01);
    EXPECT_TRUE(header->reward_obj->activeSelf());

    const int cr1 = IndexOf("cr1");
    ASSERT_GE(cr1, 0);
    AchievementNib* unlocked = Cell(cr1);
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(unlocked->text_achieve_name->text(), "Create your first creature");
    EXPECT_TRUE(unlocked->new_notif->activeSelf());
    EXPECT_EQ(unlocked->new_notif->Find("Text")->GetComponent<engine::Text>()->text(), "NEW!");
    // The neighbour guards against a badge that shows on every cell.
    AchievementNib* locked = Cell(cr1 + 1);
    EXPECT_FALSE(locked->new_notif->activeSelf());

    Control().ExitAchievementsScreen();
    // Gives the exit time to finish before the screen is opened again.
    game.world().StepSeconds(1.5);
    Open();
    // Looked up afresh, since the reopened screen need not show the achievement in the same cell
    // object.
    EXPECT_FALSE(Cell(cr1)->new_notif->activeSelf());
}

}  // namespace
}  // namespace zorbel
