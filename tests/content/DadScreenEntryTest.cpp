// The version check on the way into the combining screen, against the content
// host on loopback: success enters the dad pick (taking a pending roster
// change), failure returns to the menu with the error popup.
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/io/KeyValueStore.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

class DadScreenEntryTest : public ::testing::Test {
protected:
    testing::GameWorld game;

    void StartWith(const testing::ContentHostProcess& host) {
        ASSERT_TRUE(host.running());
        ASSERT_TRUE(game.StartUp());
        ContentControl& content = *ContentControl::Instance;
        content.frontdoor_prefix = host.base_url();
        content.client->set_poll_wait(std::chrono::milliseconds(10));
        ASSERT_TRUE(content.needs_to_check_version);  // start-up asks for a check before the first combination
    }
    MainController& Hub() { return *MainController::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
};

TEST_F(DadScreenEntryTest, ASuccessfulCheckEntersAndTakesThePendingRoster) {
    testing::ContentHostProcess host(testing::SampleContent());
    StartWith(host);
    ContentControl::Instance->needs_to_change_roster = true;
    const std::string before = game.prefs().GetString("prev_roster", "");
    Breed().GoToDadScreen(1.1f);
    ASSERT_TRUE(game.StepUntil([&] { return Breed().breeder_state == breeder_state_t::pick_a_dad; }));
    // The grid's pictures finish loading before the World goes.
    game.world().StepSeconds(1);
    EXPECT_FALSE(ContentControl::Instance->needs_to_check_version);
    EXPECT_FALSE(ContentControl::Instance->needs_to_change_roster);
    EXPECT_NE(game.prefs().GetString("prev_roster", ""), before);
    EXPECT_FALSE(Hub().connecting_screen->activeSelf());
}

TEST_F(DadScreenEntryTest, AFailedCheckReturnsToTheMenuAndChecksAgainNextTime) {
    testing::ContentHostProcess host(testing::SampleContent(), {"--status", "/_LISTS/version_zorbel.txt=404"});
    StartWith(host);
    Breed().GoToDadScreen(1.1f);
    ASSERT_TRUE(game.StepUntil([&] { return PopupController::Instance->curr_popup == PopupController::popup::yes_no; },
                               60 * 60));
    EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "ERROR");
    game.world().StepSeconds(0.1);
    EXPECT_TRUE(MenuController::Instance->menu_open);
    EXPECT_EQ(Breed().breeder_state, breeder_state_t::none);
    EXPECT_TRUE(ContentControl::Instance->needs_to_check_version);
}

}  // namespace
}  // namespace zorbel
