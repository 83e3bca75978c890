// The hub's roster on the shipped game: the first start, the stored roster,
// the countdown on the simulated clock, the refresh actions, and the header.
#include "content/ContentControl.h"
#include "content/CrossOrder.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/DateTime.h"
#include "framework/PopupController.h"
#include "menus/MenuController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

// Drives the started game through its simulated clock and checks the roster's life in stored
// preferences, in the lineup file and on screen. The fixture owns one GameWorld; a test seeds
// preferences before StartUp when start-up has to find them, and reaches the controllers through
// their Instance pointers only after StartUp. Changes to the running game go through Invoke, and
// time passes only when a test calls Step or StepSeconds, so a flag or plate size is read after
// the step that produces it.
class HubRosterTest : public ::testing::Test {
protected:
    testing::GameWorld game;
    MainController& Hub() { return *MainController::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
    engine::KeyValueStore& Prefs() { return game.prefs(); }
    std::filesystem::path Lineup() { return game.world().dataFolder() / "lineup.txt"; }
    engine::DateTime Now() {
        return game.world().Invoke([] { return engine::Time::UtcNowDateTime(); });
    }
};

TEST_F(HubRosterTest, FirstStartTakesARosterWritesTheRestAndExpiresInThreeHours) {
    ASSERT_TRUE(game.StartUp());
    const std::string roster = Prefs().GetString("prev_roster", "");
    EXPECT_FALSE(roster.empty());
    // The roster in use must not also wait in the queue, or it would come round again; the count
    // of 0 checks that against the three names left.
    const auto queue = engine::ReadAllLines(Lineup()).value();
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(std::count(queue.begin(), queue.end(), roster), 0);
    const auto expiry = engine::ParseGeneral(Prefs().GetString("prev_roster_expiry", ""));
    // Stops the test here if the stored text does not parse, since the next line dereferences the
    // result.
    ASSERT_TRUE(expiry);
    // Three hours are 10800 seconds; the slack of 60 covers the game time that passes between
    // storing the expiry and reading the clock here.
    EXPECT_NEAR((*expiry - Now()).TotalSeconds(), 3 * 3600, 60);
    EXPECT_FALSE(Breed().roster_animals.empty());
    EXPECT_EQ(Breed().all_live_animals.size(), 37u);
}

TEST_F(HubRosterTest, AStoredRosterStaysWhileValidAndAnUnreadableExpiryCountsAsExpired) {
    Prefs().SetString("prev_roster", "people.txt");
    // The expiry is formatted from the game's own UTC clock, one hour ahead, and stored before
    // StartUp so that start-up finds a roster that is still valid.
    Prefs().SetString("prev_roster_expiry", game.world().Invoke([] { return engine::FormatGeneral(engine::Time::UtcNowDateTime().AddHours(1)); }));
    ASSERT_TRUE(game.StartUp());
    EXPECT_EQ(Prefs().GetString("prev_roster", ""), "people.txt");
    EXPECT_TRUE(Breed().man_woman_roster);
    // Taking a new roster writes the lineup file, as the first test shows, so its absence proves
    // that the stored one was kept.
    EXPECT_FALSE(engine::FileExists(Lineup()));

    game.world().Invoke([&] {
        Prefs().SetString("prev_roster_expiry", "not a date");
        EXPECT_TRUE(Breed().PrevRosterIsExpired());
    });
}

TEST_F(HubRosterTest, CountdownDeclaresExpiryOnlyAfterStartUpAndThenStops) {
    ASSERT_TRUE(game.StartUp());
    ContentControl& content = *ContentControl::Instance;
    game.world().Invoke([&] {
        // Cleared so that the check at the end can only pass if the countdown sets it again.
        content.needs_to_check_version = false;
        // With this flag off the countdown may run past its end without declaring anything: the
        // expiry is 1 second ahead and the clock moves 3.
        Breed().check_for_roster_expire = false;
        Breed().next_roster_at = engine::Time::UtcNowDateTime().AddSeconds(1);
        Breed().RestartCountdown();
    });
    game.world().StepSeconds(3);
    EXPECT_FALSE(content.needs_to_change_roster);  // however old the expiry, not before start-up has completed

    game.world().Invoke([&] {
        Breed().check_for_roster_expire = true;
        // A fresh end 2 seconds ahead brackets the moment of expiry: nothing after 1.5 seconds,
        // declared after 2.5. The countdown is restarted after the new time is set.
        Breed().next_roster_at = engine::Time::UtcNowDateTime().AddSeconds(2);
        Breed().RestartCountdown();
    });
    game.world().StepSeconds(1.5);
    EXPECT_FALSE(content.needs_to_change_roster);
    game.world().StepSeconds(1);
    EXPECT_TRUE(content.needs_to_change_roster);
    EXPECT_TRUE(content.needs_to_check_version);
    EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "NEW ANIMALS AVAILABLE!");
}

TEST_F(HubRosterTest, RefreshRunsOutTheRosterAndASecondPressOnlyShowsThePopup) {
    ASSERT_TRUE(game.StartUp());
    ContentControl& content = *ContentControl::Instance;
    game.world().Invoke([&] {
        content.needs_to_check_version = false;
        // The first press shows the processing popup at once; the roster flag and the okay popup
        // are there half a second later.
        Breed().PressMediaRefresh();
        EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::processing);
    });
    game.world().StepSeconds(0.5);
    EXPECT_TRUE(content.needs_to_change_roster);
    EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::okay);
    game.world().Invoke([&] {
        // Closes the first okay popup, so the one seen after the second press comes from that
        // press. It appears within the same call, with no processing popup before it.
        PopupController::Instance->PressPopupOkay();
        Breed().PressMediaRefresh();
        EXPECT_EQ(PopupController::Instance->curr_popup, PopupController::popup::okay);
    });
}

TEST_F(HubRosterTest, CrossesInBothOrdersAndWithoutAnEntry) {
    ASSERT_TRUE(game.StartUp());
    game.world().Invoke([&] {
        std::string a, b;
        // The two crosses come back through the last two arguments. Swapping the animals must give
        // the same pair in the same order, and a pair without an entry leaves both strings empty.
        GetCrosses("cat", "alpaca", a, b);
        const std::pair<std::string, std::string> forward{a, b};
        std::string c, d;
        GetCrosses("alpaca", "cat", c, d);
        EXPECT_EQ(forward, (std::pair<std::string, std::string>{c, d}));
        EXPECT_FALSE(a.empty());
        std::string e, f;
        GetCrosses("cat", "no such animal", e, f);
        EXPECT_TRUE(e.empty() && f.empty());
    });
}

TEST_F(HubRosterTest, HeaderPlatesFollowTheirTextsOneFrameLate) {
    ASSERT_TRUE(game.StartUp());
    game.world().Invoke([&] { Breed().FullShowHeader("ABCDE", "");  });  // five characters at size 80: 200 wide
    // An empty subtext leaves the second plate hidden.
    EXPECT_FALSE(Breed().animal_name_bg2->gameObject().activeSelf());
    game.world().Step();
    // The plate is 130 wider than its text and twice as high as the font size: 200 + 130 = 330 and
    // 2 x 80 = 160. The step before is needed because the size follows the text a frame later.
    EXPECT_EQ(Breed().animal_name_bg->rectTransform().sizeDelta(), glm::vec2(330, 160));
    game.world().Invoke([&] { Breed().SetOverheadSubtext("ABCDEFGHIJ", engine::Color::white()); });  // size 40: 200
    // The plate is switched on in the same call that sets the subtext, while its size still waits
    // for the next step.
    EXPECT_TRUE(Breed().animal_name_bg2->gameObject().activeSelf());
    game.world().Step();
    EXPECT_EQ(Breed().animal_name_bg2->rectTransform().sizeDelta(), glm::vec2(330, 80));
    game.world().Invoke([&] {
        EXPECT_EQ(Breed().GetHeaderCol(static_cast<MenuController::header_text_col_t>(2)), engine::Color(1, 0, 1, 1));
        EXPECT_EQ(Breed().GetHeaderCol(MenuController::header_text_col_t::dark_header_text), engine::Color(0.18f, 0.18f, 0.18f, 1));
    });
}

}  // namespace
}  // namespace zorbel
