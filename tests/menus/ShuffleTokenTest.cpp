// Refresh Tokens on the shipped game: the first-run grant, the shuffle
// button beside the pick grid once a combination was counted, and the re-roll
// that costs nothing and puts the player back on the dad pick.
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/Roster.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ColorSchemeControl.h"
#include "framework/WindowControl.h"
#include "menus/ShuffleTokenControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

using State = breeder_state_t;

class ShuffleTokenTest : public ::testing::Test {
protected:
    testing::GameWorld game;

    void StartUp(int32_t total_breeds) {
        game.prefs().SetString("age_gate", "is_adult");
        game.prefs().SetInt("terms_accepted", 1);
        game.prefs().SetInt("total_breeds", total_breeds);
        ASSERT_TRUE(game.StartUp());
        ContentControl::Instance->needs_to_check_version = false;
    }

    MainController& Hub() { return *MainController::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
    engine::GameObject* Window(const char* name) { return WindowControl::Instance->GetWindow(name).get(); }

    void EnterDadPick() {
        Breed().GoToDadScreen(1.1f);
        ASSERT_TRUE(game.StepUntil([&] { return Breed().breeder_state == State::pick_a_dad; }));
        game.world().StepSeconds(1);
    }

    void PressShuffle() {
        engine::GameObject* window = Window(ShuffleTokenControl::button_window);
        ASSERT_NE(window, nullptr);
        window->Find("button")->GetComponent<engine::Button>()->Press();
        game.world().Step();
    }

    // The roster the next re-roll takes: the head of the queue file, or none when it must refill.
    std::string NextInLineup() {
        auto lines = engine::ReadAllLines(game.world().dataFolder() / kLineupFile);
        return lines && !lines->empty() ? lines->front() : "";
    }

    std::string Badge() { return Window(ShuffleTokenControl::button_window)->Find("button/count/text")->GetComponent<engine::Text>()->text(); }
};

TEST_F(ShuffleTokenTest, TheFirstRunGrantsTwoTokensOnce) {
    StartUp(0);
    EXPECT_EQ(game.prefs().GetInt("shuffle_tokens", 0), 2);
    EXPECT_EQ(game.prefs().GetInt("got_free_shuffle_tokens", 0), 1);
    game.prefs().SetInt("shuffle_tokens", 7);
    game.prefs().SetInt("got_2_sessions_token", 1);
    ASSERT_TRUE(game.StartUp());
    EXPECT_EQ(game.prefs().GetInt("shuffle_tokens", 0), 7);
}

TEST_F(ShuffleTokenTest, TheButtonComesOnlyOnceACombinationWasCounted) {
    StartUp(0);
    EnterDadPick();
    EXPECT_EQ(Window(ShuffleTokenControl::button_window), nullptr);

    game.prefs().SetInt("total_breeds", 1);
    Breed().PressCancelOnPickMom();  // back to the menu
    game.world().StepSeconds(3);
    EnterDadPick();
    ASSERT_NE(Window(ShuffleTokenControl::button_window), nullptr);
    EXPECT_EQ(Badge(), "∞");
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    engine::GameObject* window = Window(ShuffleTokenControl::button_window);
    EXPECT_EQ(window->Find("button/icon")->GetComponent<engine::Image>()->color, scheme.next_buttons_dad);
    EXPECT_EQ(window->Find("button/count")->GetComponent<engine::Image>()->sprite, Breed().sprite_locked_dad);
    // Leaving the pick screens takes it away.
    Breed().HideBreedElements();
    EXPECT_EQ(Window(ShuffleTokenControl::button_window), nullptr);
}

TEST_F(ShuffleTokenTest, ARerollOnTheMomPickReturnsToTheDadPickWithANewRoster) {
    StartUp(3);
    EnterDadPick();
    // Pick a dad on offer, then go on to the mom pick.
    const std::string dad = Breed().roster_animals.front();
    Breed().prev_clicked_breeder_animal = dad;
    Breed().PressNext();
    ASSERT_TRUE(game.StepUntil([&] { return Breed().breeder_state == State::pick_a_mom; }));
    game.world().StepSeconds(1);
    ASSERT_NE(Window("Breed - Next w back"), nullptr);
    ASSERT_NE(Window(ShuffleTokenControl::button_window), nullptr);
    EXPECT_EQ(Window(ShuffleTokenControl::button_window)->Find("button/icon")->GetComponent<engine::Image>()->color,
              ColorSchemeControl::Current().next_buttons_mom);
    // A roster expiry flagged meanwhile does not change the roster a second time.
    ContentControl::Instance->needs_to_change_roster = true;

    const std::string next = NextInLineup();
    const int32_t tokens = game.prefs().GetInt("shuffle_tokens", 0);
    PressShuffle();
    EXPECT_EQ(Breed().breeder_state, State::pick_a_dad);
    EXPECT_EQ(Breed().animal_name->text(), "PICK A DAD");
    EXPECT_EQ(Breed().dad_animal_->sprite, Breed().spr_no_animal_set);
    EXPECT_FALSE(Breed().breed_mom_graphic->activeSelf());
    EXPECT_TRUE(Breed().prev_clicked_breeder_animal.empty());
    EXPECT_FALSE(ContentControl::Instance->needs_to_change_roster);
    if (!next.empty()) {
        EXPECT_EQ(game.prefs().GetString("prev_roster"), next);
    }
    // The NEXT window is the dad pick's again, and the badge its colours.
    engine::GameObject* next_window = Window("Breed - Next w back");
    ASSERT_NE(next_window, nullptr);
    EXPECT_EQ(next_window->Find("Next Button/Text")->GetComponent<engine::Text>()->color,
              ColorSchemeControl::Current().next_buttons_dad);
    EXPECT_EQ(Window(ShuffleTokenControl::button_window)->Find("button/count")->GetComponent<engine::Image>()->sprite,
              Breed().sprite_locked_dad);

    // Ten more re-rolls: ten rosters taken from the queue, nothing spent.
    for (int i = 0; i < 10; ++i) {
        const std::string expected = NextInLineup();
        PressShuffle();
        if (!expected.empty()) {
            EXPECT_EQ(game.prefs().GetString("prev_roster"), expected) << i;
        }
        EXPECT_EQ(Badge(), "∞");
    }
    EXPECT_EQ(game.prefs().GetInt("shuffle_tokens", 0), tokens);
    EXPECT_EQ(Breed().breeder_state, State::pick_a_dad);
}

}  // namespace
}  // namespace zorbel
