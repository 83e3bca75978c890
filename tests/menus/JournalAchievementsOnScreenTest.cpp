// The journal and achievements screens as a player sees them, opened from the
// main menu on the shipped game at phone and tablet shapes: their cells, the
// search field and the tier header must lie on the screen, inside the list's
// mask, below the line the screen's header takes; the journal's names show
// as the index writes them.
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenText.h"
#include "framework/PopupController.h"
#include "menus/AchievementsControl.h"
#include "menus/JournalControl.h"
#include "menus/JournalIndex.h"
#include "menus/MenuController.h"
#include "tests/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using Kind = engine::ScreenItem::Kind;
using ::testing::HasSubstr;

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

constexpr Shape kShapes[] = {{"phone", 1080, 1920}, {"tall phone", 1080, 2400}, {"tablet", 2048, 1536}};

class OnScreenTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        game.prefs().SetString("age_gate", "is_adult");
        game.prefs().SetInt("terms_accepted", 1);
        game.prefs().SetInt("n_sessions", 3);
        game.prefs().SetInt("got_2_sessions_token", 1);
        ASSERT_TRUE(game.StartUp());
        engine::Screen::SetResolution(GetParam().width, GetParam().height);
        game.world().StepSeconds(3);
    }

    // The screen once the menu's button has led to it and its cells came in.
    std::vector<engine::ScreenItem> Open(void (MenuController::*press)()) {
        (MenuController::Instance.get()->*press)();
        game.world().StepSeconds(4);
        return engine::ScreenText::Read();
    }

    static const engine::ScreenItem* Find(const std::vector<engine::ScreenItem>& screen, Kind kind,
                                          const std::string& text) {
        for (const engine::ScreenItem& item : screen) {
            if (item.kind == kind && item.text == text) return &item;
        }
        return nullptr;
    }

    static std::string Printed(const std::vector<engine::ScreenItem>& screen) {
        return engine::ScreenText::Format(screen);
    }

    testing::GameWorld game;
};

// The index is a file on disk: the names it holds show as they are written,
// in a pair's cell and in the popup a finger's tap on it opens.
TEST_P(OnScreenTest, TheJournalShowsNamesAsWrittenInACellAndItsPopup) {
    const std::string evil = "<color=red>evil</color>";
    ASSERT_TRUE(engine::WriteFileAtomic(JournalControl::Instance->journal_folder / journal_index_file,
                                        evil + " + dog = " + evil + " (3)\n")
                    .ok());
    Open(&MenuController::PressJournal);
    EXPECT_THAT(game.Screen(), HasSubstr("] " + evil + " + dog\n"));
    ASSERT_TRUE(game.TapOnScreen(evil + " + dog")) << game.Screen();
    EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::journal_hi_res);
    EXPECT_THAT(game.Screen(), HasSubstr("\n" + evil + " + dog = \n"));
    // OKAY refuses taps until the picture is in, and shows faded so.
    const std::vector<engine::ScreenItem> popup = engine::ScreenText::Read();
    const engine::ScreenItem* okay = Find(popup, Kind::Button, "OKAY");
    ASSERT_NE(okay, nullptr) << Printed(popup);
    EXPECT_FLOAT_EQ(okay->alpha, 0.5f);
}

TEST_P(OnScreenTest, TheJournalShowsItsSearchAndThePairsBelowIt) {
    const JournalControl& journal = *JournalControl::Instance;
    ASSERT_TRUE(engine::WriteFileAtomic(journal.journal_folder / journal_index_file,
                                        "cat + dog = caog (13)\nman + dog = mog (5)\n")
                    .ok());
    const std::vector<engine::ScreenItem> screen = Open(&MenuController::PressJournal);
    const engine::ScreenItem* search = Find(screen, Kind::InputField, "Search...");
    const engine::ScreenItem* newest = Find(screen, Kind::Button, "cat + dog");
    ASSERT_NE(search, nullptr) << Printed(screen);
    ASSERT_NE(newest, nullptr) << Printed(screen);
    EXPECT_NE(Find(screen, Kind::Button, "man + dog"), nullptr) << Printed(screen);
    // The count reads on the line of what it counts.
    EXPECT_NE(Find(screen, Kind::Text, "Unique Zorbels Seen 2"), nullptr) << Printed(screen);
    // The whole square cell shows (no mask cuts it), under the search field and above the back button.
    EXPECT_NEAR(newest->bounds.max.y - newest->bounds.min.y, newest->bounds.max.x - newest->bounds.min.x, 1);
    EXPECT_LE(newest->bounds.max.y, search->bounds.min.y);
    const engine::ScreenItem* back = Find(screen, Kind::Button, "BACK TO MENU");
    ASSERT_NE(back, nullptr);
    EXPECT_GE(newest->bounds.min.y, back->bounds.max.y);
}

TEST_P(OnScreenTest, TheAchievementsShowTheFirstTierWithItsCountAndNewBadge) {
    AchievementsControl::Instance->Evaluate({2, "cat", "dog", {}});
    const std::vector<engine::ScreenItem> screen = Open(&MenuController::PressAchievments);
    const engine::ScreenItem* tier = Find(screen, Kind::Text, "Easy\nAchievements");
    ASSERT_NE(tier, nullptr) << Printed(screen);
    const std::string count = "1/" + std::to_string(AchievementsControl::Instance->n_easy_achievements) + " complete";
    EXPECT_NE(Find(screen, Kind::Text, count), nullptr) << Printed(screen);
    EXPECT_NE(Find(screen, Kind::Text, "NEW!"), nullptr) << Printed(screen);
    EXPECT_NE(Find(screen, Kind::Text, "Create your first creature"), nullptr) << Printed(screen);
    const engine::ScreenItem* header = Find(screen, Kind::Text, "ACHIEVEMENTS");
    ASSERT_NE(header, nullptr);
    EXPECT_LE(tier->bounds.max.y, header->bounds.min.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OnScreenTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             std::string name = shape.param.name;
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

}  // namespace
}  // namespace zorbel
