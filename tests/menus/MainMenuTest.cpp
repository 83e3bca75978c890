// The main menu: its two forms, the cascade that opens it to presses, every
// gated press with what it opens or why it is refused, and the ways back.
#include "content/ContentControl.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/Application.h"
#include "framework/ColorSchemeControl.h"
#include "menus/MenuButton.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/TradeControl.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/FingerTap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zorbel {
namespace {

using testing::MenuGame;
using Press = void (MenuController::*)();

bool AllEightShown(MenuGame& game) {
    for (const auto* button : game.menu().MenuButtons()) {
        if (!game.Shown(*button)) return false;
    }
    return true;
}

// Not the negation of AllEightShown: with only some of the buttons showing, both functions return
// false, so a half-built menu fails either expectation.
bool NoneOfTheEightShown(MenuGame& game) {
    for (const auto* button : game.menu().MenuButtons()) {
        if (game.Shown(*button)) return false;
    }
    return true;
}

TEST(MainMenuTest, TheFirstStartOffersBeginAloneAndEveryLaterMenuTheEightButtons) {
    MenuGame game(/*first_run=*/true);
    ASSERT_TRUE(game.started);
    MenuController& menu = game.menu();
    EXPECT_TRUE(game.Shown(menu.menu_button_BEGIN));
    EXPECT_TRUE(game.Shown(menu.menu_welcome_text));
    EXPECT_TRUE(NoneOfTheEightShown(game));
    EXPECT_FALSE(game.Shown(menu.settings_cog));
    EXPECT_FALSE(game.Shown(menu.menu_time_and_cogs));
    // Begin takes a press at once: no cascade runs.
    EXPECT_TRUE(menu.menu_buttons_can_be_pressed);

    // Coming back in the same first run shows the normal form.
    menu.DelayedReturnToMenu(0);
    // The zero delay still needs frames to run out and for the normal form to replace the first
    // one.
    game.world().Step(2);
    EXPECT_TRUE(AllEightShown(game));
    EXPECT_FALSE(game.Shown(menu.menu_button_BEGIN));
    EXPECT_FALSE(game.Shown(menu.menu_welcome_text));
    EXPECT_TRUE(game.Shown(menu.settings_cog));
    EXPECT_TRUE(menu.countdown_text->gameObject().activeInHierarchy());
}

TEST(MainMenuTest, PressesWaitForTheEndOfTheShowCascade) {
    MenuGame game;
    ASSERT_TRUE(game.started);
    MenuController& menu = game.menu();
    EXPECT_TRUE(AllEightShown(game));
    // The cascade plays its last step 0.28 s in and opens the menu 1.5 s later
    // (each wait ends on the first frame past it).
    game.world().StepSeconds(1.75);
    // The menu opens at 0.28 + 1.5 = 1.78 s. This press comes at about 1.75 s, just too early, and
    // the next one at about 1.90 s, just after.
    menu.PressJournal();
    EXPECT_TRUE(menu.menu_open) << "a press during the cascade is ignored";
    // An early press is dropped silently, unlike a gated press, which explains itself in a popup.
    EXPECT_EQ(game.PopupHeader(), "");
    game.world().StepSeconds(0.15);
    menu.PressJournal();
    EXPECT_FALSE(menu.menu_open);
    EXPECT_FALSE(menu.menu_buttons_can_be_pressed) << "a second press cannot start a second departure";
    // Longer than the 1.1 s hand-over between leaving the menu and the next screen's arrival.
    game.world().StepSeconds(1.2);
    EXPECT_EQ(game.Header(), "JOURNAL");
    EXPECT_TRUE(game.Shown(menu.generic_back_to_menu_button));
    EXPECT_FALSE(game.Shown(menu.menu_bottom));
}

// One gated press: the saved creatures on the device, the platform and the
// stored name it meets, and what it leads to.
struct GateCase {
    const char* what;
    // A pointer to a member of MenuController, so one loop can run every button. The rows of the
    // table fill these fields by position, which means that a new field in the middle shifts all
    // of them.
    Press press;
    int saved = 0;
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    // An empty name counts as none chosen yet, which sends arena, trade and rewards to the
    // username screen first.
    const char* username = "";
    // A refusal: the popup's header and a part of its body; the menu stays.
    const char* popup_header = nullptr;
    // A row sets either the two popup fields or the arrival check. The loop picks its branch by
    // whether the header is null, so a row with neither would call an empty function and throw.
    const char* popup_body = nullptr;
    // A departure: what shows 1.1 s later.
    std::function<bool(MenuGame&)> arrived;
};

// The same two windows serve arena, trade and rewards. Only the stored context tells which of them
// asked for the name, so it is compared as well.
bool UsernameScreenFor(MenuGame& game, MenuController::username_creation_context_t context) {
    return game.WindowUp(MenuController::username_window) && game.WindowUp(MenuController::username_buttons_window) &&
           game.menu().username_creation_context == context;
}

// Also requires the username window to be down, so a player who already has a name is seen to go
// straight through.
bool BackButtonUnder(MenuGame& game, const char* header) {
    return game.Header() == header && game.Shown(game.menu().generic_back_to_menu_button) &&
           !game.WindowUp(MenuController::username_window);
}

TEST(MainMenuTest, EachGatedPressLeadsOnOrSaysWhyNot) {
    using ctx = MenuController::username_creation_context_t;
    // The rows sit on both sides of each limit: arena is refused with 2 saved creatures and goes
    // on with 3, trade is refused with 0 and goes on with 1. Rows with enough creatures then
    // differ by the stored name or the platform.
    const GateCase cases[] = {
        {"arena with two saved", &MenuController::PressArena, 2, {}, "", "ARENA", "at least 3 creatures"},
        {"arena with no name yet", &MenuController::PressArena, 3, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return g.Header() == "ARENA" && UsernameScreenFor(g, ctx::arena); }},
        {"arena with a name", &MenuController::PressArena, 3, {}, "Tester", nullptr, nullptr,
         [](MenuGame& g) { return BackButtonUnder(g, "ARENA"); }},
        {"trade with none saved", &MenuController::PressTrade, 0, {}, "", "TRADE", "at least 1 creature"},
        {"trade with no name yet", &MenuController::PressTrade, 1, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return g.Header() == "TRADE" && UsernameScreenFor(g, ctx::trade); }},
        {"trade with a name", &MenuController::PressTrade, 1, {}, "Tester", nullptr, nullptr,
         [](MenuGame& g) { return BackButtonUnder(g, "TRADE") && g.WindowUp(TradeControl::center_window); }},
        {"trade on a phone that asks for the network", &MenuController::PressTrade, 1, engine::PlatformKind::IPhone,
         "Tester", "TRADE", "Not available yet"},
        {"rewards with no name yet", &MenuController::PressRewards, 0, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return g.Header() == "UNLOCKS" && UsernameScreenFor(g, ctx::rewards); }},
        {"rewards with a name", &MenuController::PressRewards, 0, {}, "Tester", nullptr, nullptr,
         [](MenuGame& g) { return BackButtonUnder(g, "UNLOCKS"); }},
        {"journal", &MenuController::PressJournal, 0, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return BackButtonUnder(g, "JOURNAL"); }},
        {"achievements", &MenuController::PressAchievments, 0, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return BackButtonUnder(g, "ACHIEVEMENTS"); }},
        {"more stuff", &MenuController::PressMoreStuff, 0, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return BackButtonUnder(g, "MORE STUFF") && g.WindowUp(MenuController::more_stuff_window); }},
        {"saved", &MenuController::PressViewSavedCreatures, 0, {}, "", nullptr, nullptr,
         [](MenuGame& g) {
             // This screen and the one behind Create both run in the breeder, so its state is what
             // tells them apart.
             return g.Header() == "SAVED CREATURES" &&
                    g.breed().breeder_state == breeder_state_t::saved_animals_view_ &&
                    g.WindowUp(MenuController::view_details_window);
         }},
        {"create", &MenuController::PressCreateCreatures, 0, {}, "", nullptr, nullptr,
         [](MenuGame& g) { return g.breed().breeder_state == breeder_state_t::pick_a_dad; }},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The platform has to be in the options before the world is built. A new game for each row
        // also keeps saved files, names and open popups from reaching the next one.
        MenuGame game(false, [&](engine::WorldOptions& options) { options.device.platform = c.platform; });
        ASSERT_TRUE(game.started);
        ContentControl::Instance->needs_to_check_version = false;  // the check has its own tests
        // The creatures and the name are put in place before the press, because the gate's answer
        // depends on both.
        game.SaveCreatureFiles(c.saved);
        game.game.prefs().SetString("username", c.username);
        // Without this the press would fall into the show cascade and be ignored, and refusal and
        // departure rows alike would fail.
        game.SettleMenu();
        (game.menu().*c.press)();
        if (c.popup_header) {
            EXPECT_EQ(game.PopupHeader(), c.popup_header);
            EXPECT_NE(game.PopupBody().find(c.popup_body), std::string::npos) << game.PopupBody();
            // A refusal must leave the menu open and pressable, or the player would be stuck once
            // the popup is closed.
            EXPECT_TRUE(game.menu().menu_open);
            EXPECT_TRUE(game.menu().menu_buttons_can_be_pressed);
            continue;
        }
        // The menu counts as closed from the press itself, well before the next screen is there.
        EXPECT_FALSE(game.menu().menu_open);
        // Steps to 1.0 s and then to 1.2 s, on either side of the 1.1 s hand-over. Each arrival
        // check must therefore be false while the old menu is still leaving, so a new row needs a
        // condition that the menu itself does not meet.
        game.world().StepSeconds(1.0);
        EXPECT_FALSE(c.arrived(game)) << "the hand-over waits 1.1 s";
        game.world().StepSeconds(0.2);
        EXPECT_TRUE(c.arrived(game));
    }
}

// Closing the popup comes before the test of whether presses are allowed. The menu is deliberately
// not settled here, so that the Rewards press is refused and only its closing of the popup is left
// to see.
TEST(MainMenuTest, RewardsClosesAnOpenPopupEvenWhenItsPressIsRefused) {
    MenuGame game;
    ASSERT_TRUE(game.started);
    game.menu().PressSettingsCog();
    ASSERT_EQ(game.popups().curr_popup, PopupController::popup::settings);
    game.menu().PressRewards();  // still in the cascade: refused
    EXPECT_EQ(game.popups().curr_popup, PopupController::popup::none);
    EXPECT_TRUE(game.menu().menu_open);
}

// The ways back: each screen's exit, tapped as a finger does, and the delay
// after which the menu is back.
TEST(MainMenuTest, EveryScreenLeadsBackToTheMenu) {
    // The delay is the time in seconds from the tap on the exit until the menu is open again, and
    // it differs between screens.
    struct Case {
        const char* what;
        Press press;
        const char* back;  // the exit's label
        double delay;
    };
    const Case cases[] = {
        {"more stuff", &MenuController::PressMoreStuff, "BACK TO MENU", 1.5},
        {"journal", &MenuController::PressJournal, "BACK TO MENU", 1},
        {"achievements", &MenuController::PressAchievments, "BACK TO MENU", 1},
        {"username screen", &MenuController::PressRewards, "BACK TO MENU", 1},
        {"arena", &MenuController::PressArena, "BACK TO MENU", 1},
        {"saved", &MenuController::PressViewSavedCreatures, "BACK TO MENU", 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuGame game;
        ASSERT_TRUE(game.started);
        // Three creatures are enough for the arena's gate, the only one in this table that asks
        // for any.
        game.SaveCreatureFiles(3);
        // Only the arena gets a name, because without one it would stop at the username screen.
        // The Rewards row relies on the name being absent: that is how it reaches the username
        // screen whose exit it tests.
        if (c.press == &MenuController::PressArena) game.game.prefs().SetString("username", "Tester");
        game.SettleMenu();
        (game.menu().*c.press)();
        // Well past the 1.1 s hand-over, so the exit is on screen and can be tapped.
        game.world().StepSeconds(2);
        ASSERT_TRUE(engine::testing::TapButton(game.world(), c.back));
        // The exit disappears with the tap, not with the menu's return, so it cannot be tapped
        // again during the delay.
        EXPECT_FALSE(game.Shown(game.menu().generic_back_to_menu_button));
        // Checks 0.1 s before and 0.1 s after the delay. For the saved creatures, with 0.8 s, the
        // menu is still closed at 0.7 s and open at 0.9 s.
        game.world().StepSeconds(c.delay - 0.1);
        EXPECT_FALSE(game.menu().menu_open);
        game.world().StepSeconds(0.2);
        EXPECT_TRUE(game.menu().menu_open);
        EXPECT_TRUE(AllEightShown(game));
        // All four windows are checked after every exit, whichever screen was left, so one that
        // stays up behind the menu is noticed.
        for (const char* window : {MenuController::more_stuff_window, MenuController::username_window,
                                   MenuController::view_details_window, MenuController::none_saved_window}) {
            EXPECT_FALSE(game.WindowUp(window)) << window;
        }
        EXPECT_EQ(game.breed().breeder_state, breeder_state_t::none);
    }
}

TEST(MainMenuTest, TheBackButtonTakesTheIconTextAndColourAsked) {
    MenuGame game;
    ASSERT_TRUE(game.started);
    MenuController& menu = game.menu();
    engine::GameObject* back = menu.generic_back_to_menu_button->Find("Back");
    auto& image = *back->Find("Image")->GetComponent<engine::Image>();
    auto& label = *back->Find("Back To Menu")->GetComponent<engine::Text>();
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    using icon = MenuController::menu_button_icon;
    using colour = MenuController::menu_button_text_col_t;
    struct Case {
        icon shape;
        colour col;
        const char* text;
        float side;
        engine::Color expected;
    };
    // The icon alone decides the label and the size: home gives "BACK TO MENU" at 75, back gives
    // "GO BACK" at 90. The colour is chosen separately, mostly from the current scheme; the yellow
    // is a fixed value, and the row that casts 7 expects magenta.
    const Case cases[] = {
        {icon::home, colour::arena_red, "BACK TO MENU", 75, scheme.arena_menu_button},
        {icon::back, colour::legacy_yellow, "GO BACK", 90, engine::Color(0.75f, 0.67f, 0.32f, 1)},
        {icon::home, colour::achievements_orange, "BACK TO MENU", 75, scheme.journal_menu_button},
        {icon::home, colour::default_blue, "BACK TO MENU", 75, scheme.view_details_button},
        {icon::home, colour::trade_blue, "BACK TO MENU", 75, scheme.trade_menu_button},
        {icon::home, static_cast<colour>(7), "BACK TO MENU", 75, engine::Color(1, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        bool pressed = false;
        // The flag is new in each round, so finding it true after the exit press proves that the
        // callback given in this round ran, not one from an earlier round.
        menu.ShowMoreStuffMenuButton(c.shape, c.col, [&] { pressed = true; });
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(image.rectTransform().sizeDelta().x, c.side);
        EXPECT_EQ(image.sprite, c.shape == icon::home ? menu.spr_icon_home : menu.spr_icon_back);
        // The label and the icon have to take the same colour, so both are compared with one
        // expected value.
        EXPECT_EQ(label.color, c.expected);
        EXPECT_EQ(image.color, c.expected);
        EXPECT_TRUE(game.Shown(menu.generic_back_to_menu_button));
        menu.PressExitMoreStuff();
        EXPECT_TRUE(pressed);
    }
}

TEST(MainMenuTest, MoreStuffButtonsAndTheirPresses) {
    MenuGame game;
    ASSERT_TRUE(game.started);
    game.SettleMenu();
    game.menu().PressMoreStuff();
    game.world().StepSeconds(2);
    engine::GameObject* parent = game.Window(MenuController::more_stuff_window)->Find("buttons_parent");
    auto& transfer = *parent->Find("Menu Button - Transfer")->GetComponent<MenuButton>();
    EXPECT_EQ(transfer.text->text(), "TRANSFER / BACK UP");
    EXPECT_EQ(transfer.icon->color, ColorSchemeControl::Current().button_green_icon_inner);
    // Out of its clip's range the width keeps to its two ends.
    const float full = transfer.bg->rectTransform().rect().width;
    // A percentage of 1.5 gives the full width measured above and -0.5 gives the collapsed width.
    // The full width has to be read before the loop, since each round changes it. UpdateBgWidth is
    // called by hand because no frame is stepped here.
    for (const auto& [percent, width] : {std::pair{1.5f, full}, std::pair{-0.5f, MenuButton::collapsed_width}}) {
        transfer.width_percent = percent;
        transfer.UpdateBgWidth();
        EXPECT_EQ(transfer.bg->rectTransform().rect().width, width) << percent;
    }

    game.menu().PressTransfer();
    EXPECT_EQ(game.PopupHeader(), "TRANSFER / BACK UP");
    EXPECT_EQ(game.PopupBody(), "Not available yet");

    // The community page opens only for an adult; a child is told why, with its own minimum age.
    engine::KeyValueStore& prefs = game.game.prefs();
    // The popup from the Transfer press has to go first, or the check for no popup below would
    // find it still open.
    game.popups().HidePopupSimple();
    // With the key absent the press does nothing visible: no popup here, and no page either, as
    // the count of opened addresses at the end confirms.
    prefs.DeleteKey("age_gate");  // an age not known
    game.menu().PressCommunity();
    EXPECT_EQ(game.popups().curr_popup, PopupController::popup::none);
    prefs.SetString("age_gate", "is_child");
    // The age in the message comes from this stored number, so 16 must appear as "16 or older".
    prefs.SetInt("age_gate_min_age", 16);
    game.menu().PressCommunity();
    EXPECT_NE(game.PopupBody().find("<b>16 or older</b>"), std::string::npos) << game.PopupBody();
    prefs.SetString("age_gate", "is_adult");
    game.menu().PressCommunity();
    game.menu().PressMoreAppsByCreator();
    // Community was pressed three times, but only the adult's press may open a page. With the
    // press for more apps that makes two, in the order pressed; a third entry would mean that the
    // unknown age or the child got through.
    const auto& urls = game.world().openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], engine::PackSettings::Current().GetString("community_page"));
    EXPECT_EQ(urls[1], engine::PackSettings::Current().GetString("android_store_developer_page"));
}

}  // namespace
}  // namespace zorbel
