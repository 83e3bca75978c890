// The rewards screen of the shipped pack: spending Unlock Tokens on the
// special animals (the refusals, the one spend per unlock, the animal then
// offered for good), the token sources, and the recommendation popups.
#include "core/LoginStreakControl.h"
#include "core/BreedControl.h"
#include "core/RewardTokens.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "engine/ui/RichText.h"
#include "menus/AchievementEntry.h"
#include "menus/AchievementsControl.h"
#include "menus/MenuController.h"
#include "multiplayer/LobbyControl.h"
#include "menus/RewardsControl.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorbel {
namespace {

using Popup = PopupController::popup;

// Plays the rewards screen of a started game. Each test writes token counts and unlock marks
// straight into the key-value store, acts through RewardsControl or a button press, then reads the
// open window's texts and the store back. The helpers reach the singletons that StartUp creates,
// so none of them may be used before SetUp has run. A press can close one window and open another,
// so windows are looked up by name again after it rather than kept.
class UnlockTokensTest : public ::testing::Test {
protected:
    testing::GameWorld game;

    // The age and terms answers go into the store before StartUp, so the game starts as it would
    // for a player who has already given them. Hiding the popup afterwards makes curr_popup in a
    // test the result of that test's own click.
    void SetUp() override {
        game.prefs().SetString("age_gate", "is_adult");
        game.prefs().SetInt("terms_accepted", 1);
        ASSERT_TRUE(game.StartUp());
        Popups().HidePopupSimple();
    }

    PopupController& Popups() { return *PopupController::Instance; }
    RewardsControl& Rewards() { return *RewardsControl::Instance; }
    // The pointer is null when no window of that name is open, and a test relies on this to see
    // that a popup has closed.
    engine::GameObject* Window(const char* name) { return WindowControl::Instance->GetWindow(name).get(); }

    // A closed window or a wrong path gives "<missing>", so the comparison fails with a readable
    // value instead of following a null pointer. The object found must carry a Text.
    std::string TextIn(const char* window, const char* path) {
        engine::GameObject* root = Window(window);
        engine::GameObject* object = root ? root->Find(path) : nullptr;
        return object ? object->GetComponent<engine::Text>()->text() : "<missing>";
    }

    // The popup's UNLOCK, pressed as a finger would.
    void PressUnlock() {
        // A failed ASSERT leaves this helper but not the test that called it, so the expectations
        // after the call still run and report too.
        engine::GameObject* info = Window("Rewards - Initial Info");
        ASSERT_NE(info, nullptr);
        info->Find("bottom buttons/send receive")->GetComponent<engine::Button>()->Press();
        // One frame runs after the press, so a caller looks at the windows as they stand once the
        // press has taken effect.
        game.world().Step();
    }

    std::string Body() { return Popups().popup_body_text->text(); }
};

TEST_F(UnlockTokensTest, WithoutATokenTheUnlockIsDimmedAndRefused) {
    for (const int32_t held : {0, -3}) {  // -3: a damaged store, which holds none
        game.prefs().SetInt("reward_tokens", held);
        Rewards().ClickedReward("dragon");
        ASSERT_EQ(Popups().curr_popup, Popup::reward_initial_info);
        // The counter shows a floored count: a stored -3 reads as 0, in the same red as a true 0.
        EXPECT_EQ(TextIn("Rewards - Initial Info", "Your/Token Counter/black circle/Text"), "<color=#ff0000>0</color>");
        EXPECT_FLOAT_EQ(Window("Rewards - Initial Info")->Find("bottom buttons/send receive")->GetComponent<engine::CanvasGroup>()->alpha, 0.2f);
        EXPECT_EQ(TextIn("Rewards - Initial Info", "body"),
                  "Permanently Unlock dragon, and it will always be available in the game!");
        // The dimmed button is pressed all the same, so the refusal has to come from the unlock
        // itself and not from the button's look.
        PressUnlock();
        EXPECT_EQ(Popups().curr_popup, Popup::okay);
        EXPECT_EQ(Popups().popup_header_text->text(), "UNLOCK TOKENS");
        EXPECT_EQ(Body(), "Not enough Unlock Tokens! " + PopupController::GetRewardTokenEmoji());
        // Refusing writes nothing back: -3 stays -3 in the store, even though the popup showed 0.
        EXPECT_EQ(game.prefs().GetInt("reward_tokens", 0), held);
        EXPECT_FALSE(IsSpecialUnlocked("dragon"));
    }
}

// A count damaged below 0 holds none: each source then pays the first token
// the player can spend, and the count grows from there.
TEST_F(UnlockTokensTest, ASourcePaysOneTokenOverADamagedCount) {
    const auto complete_hard_tier = [this] {
        for (const auto& entry : AchievementsControl::Instance->achievements) {
            // The list holds entries through a base type, and the cast gives null for those that
            // are not an Achievement, which are skipped.
            const auto* achievement = dynamic_cast<const Achievement*>(entry.get());
            if (achievement && achievement->difficulty == Achievement::difficulty_tier::hard) {
                game.prefs().SetInt(achievement->StoredKey(), 1);
            }
        }
        AchievementsControl::Instance->CheckHardAchievementsComplete(false);
    };
    const auto streak_of_eight_days = [this] {
        game.prefs().SetInt("days_in_a_row", 8);
        LoginStreakControl::Instance->TryUnlockRewardsStreakToken();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> sources = {
        {"all hard achievements", complete_hard_tier}, {"eight days in a row", streak_of_eight_days}};
    for (const auto& [what, pay] : sources) {
        // Clearing the store removes the dragon's unlock and the marks left by the previous
        // source, without which the second pass would find the dragon already open. It must come
        // before the -3 is written.
        game.prefs().DeleteAll();
        game.prefs().SetInt("reward_tokens", -3);
        pay();
        // The damaged count is raised to 0 before the token is added, giving 0 + 1 = 1. Adding to
        // the raw number would give -3 + 1 = -2, which still buys nothing. The next line checks
        // that the repaired number is also what was stored.
        EXPECT_EQ(UnlockTokensHeld(), 1) << what;
        EXPECT_EQ(game.prefs().GetInt("reward_tokens", 0), 1) << what;
        Rewards().ClickedReward("dragon");
        EXPECT_EQ(TextIn("Rewards - Initial Info", "Your/Token Counter/black circle/Text"), "1") << what;
        PressUnlock();
        EXPECT_TRUE(IsSpecialUnlocked("dragon")) << what;
        // The default of -1 tells a stored 0 from a key that is absent.
        EXPECT_EQ(game.prefs().GetInt("reward_tokens", -1), 0) << what;
        Popups().HidePopupSimple();
    }
}

TEST_F(UnlockTokensTest, ATokenUnlocksTheAnimalOnceAndForGood) {
    // Two tokens are held so that one remains after the unlock. A mistaken second spend would then
    // show as 0 instead of being stopped for lack of tokens.
    game.prefs().SetInt("reward_tokens", 2);
    Rewards().ClickedReward("black hole");
    EXPECT_EQ(TextIn("Rewards - Initial Info", "Your/Token Counter/black circle/Text"), "2");
    EXPECT_FLOAT_EQ(Window("Rewards - Initial Info")->Find("bottom buttons/send receive")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    PressUnlock();
    // The key is "unlocked_" followed by the animal's name as it stands, space included.
    EXPECT_EQ(game.prefs().GetInt("unlocked_black hole", 0), 1);
    EXPECT_EQ(game.prefs().GetInt("reward_tokens", 0), 1);
    ASSERT_EQ(Popups().curr_popup, Popup::reward_unlocked_animal);
    EXPECT_EQ(TextIn("Rewards - Unlocked Animal", "body"), "black hole is now permanently unlocked!");
    // The unlock popup is gone with its button, and its pictures came from the pack.
    EXPECT_EQ(Window("Rewards - Initial Info"), nullptr);
    game.world().Step(2);
    for (const char* frame : {"main_icon", "mini_icon_1", "mini_icon_2"}) {
        engine::GameObject* image = Window("Rewards - Unlocked Animal")->Find(std::string("Reward Popups Header 2/") + frame + "/Image");
        ASSERT_NE(image, nullptr) << frame;
        EXPECT_TRUE(image->activeSelf()) << frame;
        EXPECT_NE(image->GetComponent<engine::Image>()->sprite, nullptr) << frame;
    }

    // A second press from a stale popup spends nothing.
    Rewards().UnlockReward();
    EXPECT_EQ(game.prefs().GetInt("reward_tokens", 0), 1);
    // Choosing it again says it is open already.
    game.world().Step();
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
    Rewards().ClickedReward("black hole");
    EXPECT_EQ(Popups().curr_popup, Popup::okay);
    EXPECT_EQ(Body(), "You have already unlocked that!");
    // Even an unlock popup opened before the unlock cannot spend on it again.
    Rewards().last_pressed_unlock = "black hole";
    // Showing the popup directly goes around the "already unlocked" answer of ClickedReward, so
    // the guard met here is the one at the spend. The name is set by hand because ClickedReward is
    // what normally records it. One token is left, so the last argument is true and lack of tokens
    // cannot be the reason for the refusal.
    Popups().ShowPopupRewardInitialInfo("black hole", UnlockTokenCountText(), UnlockTokensHeld() > 0);
    PressUnlock();
    EXPECT_EQ(game.prefs().GetInt("reward_tokens", 0), 1);

    // The hub now offers it whatever the roster: unlocked specials lead the grid.
    BreedControl::Instance->RandomizeAnimals(breeder_state_t::pick_a_dad);
    EXPECT_EQ(BreedControl::Instance->all_live_animals.front().animal_name, "black hole");
}

TEST_F(UnlockTokensTest, TheSourcesSayHowFarThePlayerIs) {
    game.prefs().SetInt("days_in_a_row", 5);
    Rewards().ClickedEightDaysInARow();
    EXPECT_EQ(Body(), "If you play Zorbel for 8 days in a row, you will receive 1 Unlock Token! " +
                          PopupController::GetRewardTokenEmoji() + "\n\nSo far, you've played for <b>5</b> days in a row");
    // The stored mark alone decides this answer: the streak is still 5 days, far short of 30.
    game.prefs().SetInt("got_30_day_token", 1);
    Rewards().ClickedThirtyDaysInARow();
    EXPECT_EQ(Body(), "You have already unlocked that Unlock Token!");
    // An unknown name opens nothing, so the body keeps the text of the popup before it.
    Rewards().ClickedReward("no such animal");
    EXPECT_EQ(Body(), "You have already unlocked that Unlock Token!");  // nothing opened
}

TEST_F(UnlockTokensTest, TheScreenCountsTokensDimsWhatIsDoneAndGoesBackToTheMenu) {
    game.prefs().SetString("username", "Tester");  // else the username screen comes first
    game.prefs().SetInt("reward_tokens", 0);
    game.prefs().SetInt("unlocked_plasma", 1);
    game.prefs().SetInt("got_8_day_token", 1);
    Rewards().DelayedGotoRewardsScreen(1.1f);
    // The screen opens 1.1 seconds after the call, and 1.2 seconds of frames take the game just
    // past that point.
    game.world().StepSeconds(1.2);
    ASSERT_NE(Window("Rewards - Main"), nullptr);
    EXPECT_EQ(BreedControl::Instance->animal_name->text(), "UNLOCKS");
    EXPECT_EQ(TextIn("Rewards - Bottom Right", "bg/Token Counter/black circle/Text"), "<color=#ff0000>0</color>");
    engine::GameObject* main = Window("Rewards - Main");
    const auto opacity = [&](const std::string& path) { return main->Find(path)->GetComponent<engine::CanvasGroup>()->alpha; };
    // What is already done is dimmed to 0.2 and what is still open stays at 1. Plasma has its
    // unlock mark and also loses its icon, while the dragon has no mark and serves as the
    // comparison.
    EXPECT_FLOAT_EQ(opacity("To Unlock/Reward - plasma"), 0.2f);
    EXPECT_FALSE(main->Find("To Unlock/Reward - plasma/Reward Icon")->activeSelf());
    EXPECT_FLOAT_EQ(opacity("To Unlock/Reward - dragon"), 1.0f);
    // The label is in capitals, but the object's path keeps the animal's name in lower case, so
    // lookups must use the lower-case form.
    EXPECT_EQ(TextIn("Rewards - Main", "To Unlock/Reward - black hole/animal name"), "BLACK HOLE");
    EXPECT_FLOAT_EQ(opacity("Get Tokens/Get Token - 8 days in a row"), 0.2f);
    EXPECT_FLOAT_EQ(opacity("Get Tokens/Get Token - Recommend"), 1.0f);
    // An animal's button, pressed as a finger would, opens its unlock popup.
    main->Find("To Unlock/Reward - unicorn")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Popups().curr_popup, Popup::reward_initial_info);
    EXPECT_EQ(Rewards().last_pressed_unlock, "unicorn");
    Popups().PressPopupOkay();

    Rewards().ExitRewardsScreen();
    EXPECT_EQ(Window("Rewards - Main"), nullptr);
    EXPECT_EQ(Window("Rewards - Bottom Right"), nullptr);
    // Both windows are gone as soon as the exit call returns, while the menu is given a further
    // 1.5 seconds to open.
    game.world().StepSeconds(1.5);
    EXPECT_TRUE(MenuController::Instance->menu_open);
}

TEST_F(UnlockTokensTest, AFriendsNameShowsAsPlainTextInTheRecommendationPopups) {
    // The name is itself link markup. Put into a popup unescaped, its tags would vanish from the
    // visible text and "Eve" would become a link.
    const std::string name = "<link=\"https://elsewhere.example\">Eve</link>";
    LobbyControl::Instance->other_player_name = name;
    Rewards().ShowFailure(2);
    const std::string body = Body();
    // Stripping the markup leaves what the player sees, which must begin with the whole name, tags
    // included. The parse that follows shows that no link came out of it.
    EXPECT_EQ(engine::StripRichText(body).substr(0, name.size()), name);
    EXPECT_TRUE(engine::ParseRichText(body).links.empty());
    // This popup receives the name as an argument, where the failure popup took it from
    // LobbyControl, so both ways in are covered.
    Popups().ShowPopupRewardPickWho(name);
    const std::string button = TextIn("Rewards - page Pick Who", "Confirmation Buttons/I recommend/Text");
    EXPECT_EQ(engine::StripRichText(button), "I am recommending Zorbel to " + name);
    EXPECT_TRUE(engine::ParseRichText(button).links.empty());
}

}  // namespace
}  // namespace zorbel
