// The menu's way into the combining screen: Create, and Begin in the first-run form.
#include "content/ContentControl.h"
#include "core/MainController.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

// Starts the game once as a first run and once as a later session, and follows the menu's entry
// button into the dad pick. The session count stored before start-up decides which of the two
// buttons shows, and a second press in the same frame must not upset the hand-over, which runs on
// stepped world time.
TEST(MenuEntryTest, CreateAndTheFirstRunBeginLeadToTheDadPick) {
    for (const bool first_run : {true, false}) {
        testing::GameWorld game;
        // Has to be stored before StartUp; with the key absent the menu takes its first-run form
        // and shows BEGIN.
        if (!first_run) game.prefs().SetInt("n_sessions", 4);
        ASSERT_TRUE(game.StartUp());
        ContentControl::Instance->needs_to_check_version = false;  // the check has its own tests
        engine::GameObject* menu = WindowControl::Instance->GetWindow(MenuController::menu_window).get();
        ASSERT_NE(menu, nullptr);
        engine::GameObject* begin = menu->Find("BEGIN");
        engine::GameObject* create = menu->Find("Buttons/CREATE");
        ASSERT_TRUE(begin && create);
        EXPECT_EQ(begin->activeInHierarchy(), first_run);
        EXPECT_EQ(create->activeInHierarchy(), !first_run);
        (first_run ? begin : create)->GetComponent<engine::Button>()->Press();
        (first_run ? begin : create)->GetComponent<engine::Button>()->Press();  // a second tap changes nothing
        // The two steps bracket the delay: the state is still none at 1.0 s and pick_a_dad by 1.2
        // s.
        game.world().StepSeconds(1.0);
        EXPECT_EQ(MainController::Instance->breeder_state, breeder_state_t::none);
        game.world().StepSeconds(0.2);
        EXPECT_EQ(MainController::Instance->breeder_state, breeder_state_t::pick_a_dad) << first_run;
        EXPECT_FALSE(WindowControl::Instance->GetWindow(MenuController::menu_window).alive());
    }
}

}  // namespace
}  // namespace zorbel
