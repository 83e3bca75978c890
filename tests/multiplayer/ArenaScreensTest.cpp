// The arena's screens on the shipped game: the start screen, QUICK MATCH with
// and without the pick, the pick's slots, buttons and header, the ways back,
// and an opponent who leaves before the battle.
#include "battle/BattleController.h"
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/SavedGridControl.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/FighterPick.h"
#include "tests/multiplayer/ArenaFighters.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using selection = pick_selection;

// ---- The pick's rules ------------------------------------------------------------

struct PickCase {
    // How many of the pick's three slots hold a fighter, so 0 to 3.
    int32_t filled;
    selection selected;
    // The rows name just the members that differ from pick_buttons' defaults, so a button left out
    // of a row is expected to be hidden.
    pick_buttons shown;
    pick_press press;
};

// A selection that sits in a slot gives Remove whatever the count, as the rows with 1 and 3 filled
// show. Otherwise three filled slots give Start, and fewer give Add, which stays at alpha 0.4 and
// does nothing until a creature outside the slots is selected.
TEST(FighterPickRulesTest, TheSelectionAndTheFilledSlotsDecideButtonsAndPress) {
    const PickCase cases[] = {
        {3, selection::none, {.start = true}, pick_press::start},
        {3, selection::in_a_slot, {.remove = true}, pick_press::remove},
        {3, selection::in_no_slot, {.start = true}, pick_press::start},
        {0, selection::none, {.add = true, .add_alpha = 0.4f}, pick_press::nothing},
        {2, selection::none, {.add = true, .add_alpha = 0.4f}, pick_press::nothing},
        {1, selection::in_a_slot, {.remove = true}, pick_press::remove},
        {2, selection::in_no_slot, {.add = true, .add_alpha = 1}, pick_press::add},
    };
    for (const PickCase& c : cases) {
        // Names the row in each failure message; without it a failing check in the loop would not
        // tell which case it was.
        SCOPED_TRACE(::testing::Message() << c.filled << " filled, selection " << static_cast<int>(c.selected));
        const pick_buttons shown = PickButtonsFor(c.filled, c.selected);
        EXPECT_EQ(shown.add, c.shown.add);
        EXPECT_EQ(shown.remove, c.shown.remove);
        EXPECT_EQ(shown.start, c.shown.start);
        // The alpha is compared just where Add is expected on screen, since the other rows state
        // none.
        if (shown.add) {
            EXPECT_FLOAT_EQ(shown.add_alpha, c.shown.add_alpha);
        }
        EXPECT_EQ(PickPressFor(c.filled, c.selected), c.press);
    }
}

// With slots {4, -1, 12}, "12" matches the third slot and "5" matches none. An empty string means
// that nothing is selected, which is a different answer from a creature outside the slots.
TEST(FighterPickRulesTest, ASelectionIsInASlotOnlyAsAWholeSavedId) {
    const fighter_slots slots{4, -1, 12};
    EXPECT_EQ(SelectionIn(slots, ""), selection::none);
    EXPECT_EQ(SelectionIn(slots, "12"), selection::in_a_slot);
    EXPECT_EQ(SelectionIn(slots, "5"), selection::in_no_slot);
    // An empty slot's -1 is no creature, and a roster animal's name no saved id.
    EXPECT_EQ(SelectionIn(slots, "-1"), selection::in_no_slot);
    EXPECT_EQ(SelectionIn(slots, "cat"), selection::in_no_slot);
}

// ---- The screens -----------------------------------------------------------------

class ArenaScreensTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each test starts up a world of its
    // own.
    testing::GameWorld game;

    void SetUp() override {
        // Has to come first, because the lines below go through the controllers' Instance
        // pointers. A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(game.StartUp());
        // The tests begin as if the player had already left the menu. With menu_open false at the
        // start, finding it true later proves that the arena led back to the menu.
        MenuController::Instance->FullyHideMenuElements();
        MenuController::Instance->menu_open = false;
        // No content host: a search that starts is all these tests look for.
        ContentControl::Instance->needs_to_check_version = false;
    }
    ArenaControl& Arena() { return *ArenaControl::Instance; }
    MainController& Hub() { return *MainController::Instance; }
    SavedGridControl& SavedGrid() { return *SavedGridControl::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
    // Null when no window of that name is open, which is how the tests check that a screen is
    // closed. The pointer is looked up afresh on each call, as stepping the world can close the
    // window behind it.
    static engine::GameObject* Window(const char* name) { return WindowControl::Instance->GetWindow(name).get(); }
    // A missing window, child or Text component gives "(missing)", so a wrong path fails as a
    // readable mismatch instead of a null access. The child need not be visible: the text of a
    // hidden button can be read too.
    static std::string TextAt(const char* window, const char* path) {
        engine::GameObject* child = Window(window) ? Window(window)->Find(path) : nullptr;
        auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(missing)";
    }
    // True just when the child and all its parents are active. A window or path that does not
    // exist also counts as not shown.
    static bool Shown(const char* window, const char* path) {
        engine::GameObject* child = Window(window) ? Window(window)->Find(path) : nullptr;
        return child && child->activeInHierarchy();
    }
    void Save(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            // Each creature is named after its id, so id 7 becomes "Saved7" and a fighter's name
            // tells which save it was loaded from. A failed assertion leaves this helper, not the
            // test that called it.
            ASSERT_TRUE(testing::SavedFighter(testing::Strong("Saved" + std::to_string(id), 2), id).Resave());
        }
    }
    void Seconds(double seconds) { game.world().StepSeconds(seconds); }
    // A tap on the grid's cell of `save_id`, as the grid records it.
    void Select(const std::string& save_id) {
        Breed().prev_clicked_breeder_animal = save_id;
        // The redraw has to follow the assignment: it chooses the buttons from the selection, and
        // would otherwise leave those of the previous one on screen.
        Arena().RedrawAddButton();
    }
    // Opens the pick directly, without QUICK MATCH and its delay. Even with a delay of 0 the world
    // has to be stepped before the window is there.
    void OpenPick() {
        Arena().DelayedShowPickFighters(0);
        Seconds(0.2);
        ASSERT_NE(Window("Arena - Fighter Pick Buttons"), nullptr);
    }
    // The arena's screens write their title into the breeder's name label, so the pick and the
    // start screen are both checked through it. Without a label the header reads as empty.
    std::string Header() { return Breed().animal_name ? Breed().animal_name->text() : ""; }
};

TEST_F(ArenaScreensTest, TheStartScreenShowsTheNameLevelAndRankAndOffersTheMatches) {
    game.prefs().SetString("username", "Tess<b>");
    game.prefs().SetInt("player_level", 6);
    Arena().GotoArenaScreen(0);
    Seconds(0.2);
    ASSERT_NE(Window("Arena - Center"), nullptr);
    // The name is shown as typed, never as markup.
    EXPECT_EQ(TextAt("Arena - Center", "Rank/Username"), "<noparse>Tess<b></noparse>");
    EXPECT_EQ(TextAt("Arena - Center", "Rank/Level etc"),
              "<i>Level 6</i>\n<color=#75BDFF><i>Rank: Bronze</i></color>");
    EXPECT_EQ(TextAt("Arena - Center", "Rank/Level-icon/Level-text"), "6");
    auto* icon = Window("Arena - Center")->Find("Rank/Level-icon/rank-bg/rank-icon")->GetComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, Arena().GetRankFromLevel(6).spr);
    // Without this check, the comparison above would also pass if both the icon and the rank had
    // no sprite.
    EXPECT_NE(icon->sprite, nullptr);
    EXPECT_EQ(TextAt("Arena - Center", "buttons/Nib_Friends_wifi/Title"), "PLAY AGAINST FRIENDS (local wifi)");

    Arena().PressPlayWithFriendsInternet();
    EXPECT_EQ(PopupController::Instance->popup_body_text->text(), "Not available yet");
    EXPECT_NE(Window("Arena - Center"), nullptr) << "the start screen stays";

    Arena().ExitArenaScreen();
    EXPECT_EQ(Window("Arena - Center"), nullptr);
    // The window closes within the call, but the menu opens some steps later, so it is waited for.
    game.StepUntil([] { return MenuController::Instance->menu_open; }, 120);
    EXPECT_TRUE(MenuController::Instance->menu_open);
}

TEST_F(ArenaScreensTest, QuickMatchWithExactlyThreeSavedSkipsThePick) {
    // Saved out of order, so that {4, 7, 9} below cannot come from the order of saving.
    Save({9, 4, 7});
    // A stray file in the folder is no creature and fills no slot.
    ASSERT_TRUE(engine::WriteFileAtomic(fs::path(SavedGrid().saved_animals_folder) / "creature_old.bytes", "x"));
    Arena().PressQuickMatch();
    // The folder's listing order, left to right.
    EXPECT_EQ(Arena().added_fighters, (fighter_slots{4, 7, 9}));
    Seconds(0.1);
    // The allies count from 0, so ally_1 is the middle slot: 7 of {4, 7, 9}.
    EXPECT_EQ(Arena().ally_1_data.stats.Get("Name"), "Saved7");
    EXPECT_EQ(Arena().ally_1_data.save_id, 7);
    EXPECT_EQ(Window("Arena - Fighter Pick Buttons"), nullptr);
    ASSERT_TRUE(game.StepUntil([] { return Window("Arena - Searching For Match") != nullptr; }, 60));
}

TEST_F(ArenaScreensTest, QuickMatchWithMoreSavedOpensThePick) {
    Save({1, 2, 3, 4});
    Arena().PressQuickMatch();
    EXPECT_EQ(Window("Arena - Fighter Pick Buttons"), nullptr) << "the pick opens after its delay";
    ASSERT_TRUE(game.StepUntil([] { return Window("Arena - Fighter Pick Buttons") != nullptr; }, 120));
    EXPECT_EQ(Breed().breeder_state, breeder_state_t::saved_animals_pick_fighters);
    // -1 marks an empty slot; with four creatures saved, none is put in for the player.
    EXPECT_EQ(Arena().added_fighters, (fighter_slots{-1, -1, -1}));
    EXPECT_EQ(Header(), "PICK 3 FIGHTERS");
    EXPECT_TRUE(Shown("Arena - Fighter Pick Buttons", "Add Fighter"));
    EXPECT_FALSE(Shown("Arena - Fighter Pick Buttons", "Start"));
    auto* add = Window("Arena - Fighter Pick Buttons")->Find("Add Fighter")->GetComponent<engine::CanvasGroup>();
    // No slot is filled and nothing is selected, so Add is visible but dimmed.
    EXPECT_FLOAT_EQ(add->alpha, 0.4f);
    EXPECT_EQ(TextAt("Arena - Fighter Pick Buttons", "Start/Text"), "START!");
    EXPECT_NE(Window("Arena - Fighter Pick Graphics"), nullptr);
}

TEST_F(ArenaScreensTest, ThePickFillsTheFirstEmptySlotAndStartsWithThree) {
    Save({1, 2, 3, 4});
    OpenPick();
    Arena().PressAddRemoveOnPickCompanions();  // nothing selected: nothing happens
    EXPECT_EQ(Arena().NumAddedCompanions(), 0);
    // Each round selects a creature outside the slots and presses the shared button, which then
    // acts as Add and fills the slots from left to right.
    for (const char* id : {"1", "2", "3"}) {
        Select(id);
        Arena().PressAddRemoveOnPickCompanions();
    }
    EXPECT_EQ(Arena().added_fighters, (fighter_slots{1, 2, 3}));
    EXPECT_EQ(Header(), "PRESS \"START\"");
    EXPECT_EQ(Breed().prev_clicked_breeder_animal, "") << "each press clears the selection";

    // Removing the middle one leaves its slot empty, and the next add fills it.
    Select("2");
    EXPECT_TRUE(Shown("Arena - Fighter Pick Buttons", "Remove Fighter"));
    EXPECT_FALSE(Shown("Arena - Fighter Pick Buttons", "Add Fighter"));
    Arena().PressAddRemoveOnPickCompanions();
    EXPECT_EQ(Arena().added_fighters, (fighter_slots{1, -1, 3}));
    EXPECT_EQ(Header(), "PICK 1 MORE FIGHTER");
    auto* middle = Window("Arena - Fighter Pick Graphics")->Find("Animal Middle/Animate/Animal_Img")->GetComponent<engine::Image>();
    // The picture goes back to the placeholder, because the removal also cleared the selection and
    // there is no creature left to preview in the slot.
    EXPECT_EQ(middle->sprite, Breed().spr_no_animal_set);
    Select("4");
    Arena().PressAddRemoveOnPickCompanions();
    EXPECT_EQ(Arena().added_fighters, (fighter_slots{1, 4, 3}));

    // With three picked, another creature's selection shows Start, which keeps the three.
    Select("2");
    EXPECT_TRUE(Shown("Arena - Fighter Pick Buttons", "Start"));
    Arena().PressAddRemoveOnPickCompanions();
    EXPECT_EQ(Window("Arena - Fighter Pick Buttons"), nullptr);
    Seconds(0.1);
    // The middle fighter is 4, from {1, 4, 3}. Creature 2, which was selected when Start was
    // pressed, did not replace it.
    EXPECT_EQ(Arena().ally_1_data.stats.Get("Name"), "Saved4");
    ASSERT_TRUE(game.StepUntil([] { return Window("Arena - Searching For Match") != nullptr; }, 120));
}

TEST_F(ArenaScreensTest, EachSlotOfThePickReadsAsTheCreatureItShowsWithItsLevel) {
    Save({1, 2, 3, 4});
    OpenPick();
    Seconds(2);
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "YES"));  // the age gate of a first start
    Seconds(1);
    // From here the test taps buttons by the text they show, so the grid itself records the
    // selection, unlike in the tests that call Select.
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "Lvl 2 SAVED1 5\u2605")) << game.Screen();
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "ADD FIGHTER"));
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "Lvl 2 SAVED2 5\u2605"));
    Seconds(0.5);
    // The added fighter and the one on show read in the slots' order, each on a line of its own.
    std::string screen = game.Screen();
    // Saved1 has been added, while Saved2 is just selected and previewed in the next empty slot;
    // both must read with their level.
    EXPECT_NE(screen.find("Saved1 Lvl 2\nSaved2 Lvl 2\n"), std::string::npos) << screen;
    // A level on a line of its own would mean that it is read apart from its creature's name.
    EXPECT_EQ(screen.find("\nLvl 2\n"), std::string::npos) << screen;

    // Removed, and no longer on show, the slots read nothing.
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "Lvl 2 SAVED1 5\u2605"));
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "REMOVE FIGHTER"));
    Seconds(0.5);
    screen = game.Screen();
    EXPECT_EQ(screen.find("Saved1 Lvl"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Saved2 Lvl"), std::string::npos) << screen;
}

TEST_F(ArenaScreensTest, HomeOnThePickLeadsBackToTheStartScreen) {
    game.prefs().SetString("username", "Tess");
    Save({1, 2, 3, 4});
    OpenPick();
    Arena().PressHomeOnPickCompanions();
    EXPECT_EQ(Window("Arena - Fighter Pick Buttons"), nullptr);
    ASSERT_TRUE(game.StepUntil([] { return Window("Arena - Center") != nullptr; }, 120));
    // Checked after the start screen has appeared, whereas the buttons are gone as soon as Home is
    // pressed.
    EXPECT_EQ(Window("Arena - Fighter Pick Graphics"), nullptr);
    EXPECT_EQ(Header(), "ARENA");
}

TEST_F(ArenaScreensTest, AnOpponentWhoLeavesBeforeTheBattleEndsTheMatchStartToo) {
    // The match start takes both teams from this record, so it has to be filled before
    // BeginBattleGeneric.
    testing::FillMatchRecord({testing::Strong("A", 2), testing::Strong("B", 2), testing::Strong("C", 2)},
                             {testing::Strong("X", 2), testing::Strong("Y", 2), testing::Strong("Z", 2)}, true);
    ASSERT_TRUE(Arena().BeginBattleGeneric());
    // Within the match start's first pause, before the battle's windows exist.
    Arena().OpponentLeave();
    EXPECT_EQ(PopupController::Instance->popup_body_text->text(), "Opponent gave up!");
    // Long enough for a match start that was still running to bring up the battle and its
    // lightning, which the checks below would then find.
    Seconds(3);
    EXPECT_FALSE(BattleController::Instance.alive());
    EXPECT_EQ(Window("Arena - Lightning"), nullptr);
    EXPECT_EQ(Window("Arena - Snap Lightning Top Left"), nullptr);
    EXPECT_TRUE(MenuController::Instance->menu_open);
}

TEST_F(ArenaScreensTest, AnOpponentWhoLeavesTwiceGetsOneRoundOver) {
    testing::FillMatchRecord({testing::Strong("A", 2), testing::Strong("B", 2), testing::Strong("C", 2)},
                             {testing::Strong("X", 2), testing::Strong("Y", 2), testing::Strong("Z", 2)}, true);
    ASSERT_TRUE(Arena().BeginBattleGeneric());
    // Here the battle already exists when the opponent leaves, unlike in the test above, where the
    // start is cut off before it.
    ASSERT_TRUE(game.StepUntil([] { return BattleController::Instance.alive(); }, 60));
    Arena().OpponentLeave();
    Arena().ShowRoundOver(2.75f);  // the battle's own result on top of it
    // The first call's 1.25 seconds stand. A value of 2.75 would mean that the second call had
    // started another round over in place of the first.
    EXPECT_FLOAT_EQ(Arena().round_over_delay, 1.25f);
    EXPECT_TRUE(Arena().opponent_left);
}

}  // namespace
}  // namespace zorbel
