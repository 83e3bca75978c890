// The settings popup's lines and switches, and the username screen.
#include "engine/media/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "framework/AudioControl.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbel {
namespace {

using testing::MenuGame;

// Drives the settings switches and the username screen through the menu's own press methods, then
// checks the drawn text, the popups and the stored preferences. MenuGame starts the game to its
// main menu; UsernameScreen builds on it and goes on through the arena button to the name field.
// Delays run on world time, so a result that comes after a wait needs the world stepped past it
// first. Has gives false for a missing line, which fails the expectation instead of dereferencing
// it.
bool Has(const engine::Ref<engine::Text>& line, const std::string& part) {
    return line && line->text().find(part) != std::string::npos;
}

TEST(SettingsTest, TheSwitchesAreStoredAndReadBackByTheNextStart) {
    engine::testing::TempFolder device;
    // Both games get the same two folders, so the second start finds the preferences the first one
    // stored.
    const auto on_device = [&](engine::WorldOptions& options) {
        options.data_folder = device.path() / "data";
        options.cache_folder = device.path() / "cache";
    };
    {
        MenuGame game(false, on_device);
        ASSERT_TRUE(game.started);
        MenuController& menu = game.menu();
        EXPECT_TRUE(Has(menu.text_music_disabled, ">ENABLED</color>"));
        EXPECT_EQ(menu.text_show_error_log->text().find("Show Error Log: <color=#999999>OFF"), 0u);
        menu.PressEnableDisableMusic();
        menu.PressEnableDisableSFX();
        menu.ToggleShowErrorLog();
        EXPECT_EQ(menu.text_music_disabled->text(), "Music: <color=#999999>DISABLED</color>");
        EXPECT_TRUE(AudioControl::Instance->music_source->mute);
        EXPECT_TRUE(AudioControl::Instance->merge_source->mute);
        EXPECT_TRUE(game.hub().error_obj->activeInHierarchy());
    }
    // The first game ended with the block above, so the switch states seen here come from storage.
    // MenuGame's constructor writes preferences again, but none of these switches.
    MenuGame game(false, on_device);
    ASSERT_TRUE(game.started);
    MenuController& menu = game.menu();
    EXPECT_EQ(menu.text_music_disabled->text(), "Music: <color=#999999>DISABLED</color>");
    EXPECT_EQ(menu.text_sfx_disabled->text(), "SFX: <color=#999999>DISABLED</color>");
    EXPECT_TRUE(Has(menu.text_show_error_log, ">ON</color>"));
    EXPECT_TRUE(AudioControl::Instance->music_source->mute);
    EXPECT_TRUE(game.hub().error_obj->activeInHierarchy());
    menu.PressEnableDisableMusic();
    EXPECT_FALSE(AudioControl::Instance->music_source->mute);
    EXPECT_TRUE(Has(menu.text_music_disabled, ">ENABLED</color>"));
}

// The drawn line and the press read the stored number differently. With 2 the line says ENABLED,
// since it takes exactly 1 as disabled, while the press treats 2 as set and flips it to 0.
TEST(SettingsTest, LinesReadExactlyOneAsOffWhileSwitchesFlipAnythingButZero) {
    MenuGame game;
    ASSERT_TRUE(game.started);
    MenuController& menu = game.menu();
    game.game.prefs().SetInt("music_disabled", 2);
    menu.RedrawMusicButton();
    EXPECT_TRUE(Has(menu.text_music_disabled, ">ENABLED</color>"));
    menu.PressEnableDisableMusic();
    // The default of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(game.game.prefs().GetInt("music_disabled", -1), 0);

    // An unknown language and an empty one both fall back to ENGLISH. The ">" and the closing tag
    // around the name make the match cover the whole value.
    for (const auto& [lang, shown] : {std::pair{"spanish", "ESPAÑOL"}, std::pair{"hindi", "हिंदी"},
                                      std::pair{"klingon", "ENGLISH"}, std::pair{"", "ENGLISH"}}) {
        game.game.prefs().SetString("lang", lang);
        menu.RedrawLanguageButton();
        EXPECT_TRUE(Has(menu.text_language, std::string(">") + shown + "</color>")) << lang;
    }
}

TEST(SettingsTest, TheDebugEntryOpensOnceUnlocked) {
    MenuGame game;
    ASSERT_TRUE(game.started);
    game.menu().PressDebugMode();
    EXPECT_EQ(game.PopupHeader(), "ERROR");
    EXPECT_EQ(game.PopupBody(), "Debug Mode Unavailable");
    EXPECT_TRUE(game.popups().checking_for_debug_taps);
    // The unlock is read at the press, so the same entry opens the debug window without a restart.
    game.game.prefs().SetInt("debug_enabled", 1);
    game.menu().PressDebugMode();
    EXPECT_EQ(game.popups().curr_popup, PopupController::popup::debug_window);
}

// The username screen as the arena opens it, with the field and its button.
struct UsernameScreen : MenuGame {
    // The base constructor has already started the game when this body runs. The creature files
    // must be on disk before Arena is pressed, and the menu settled, or the press would not be
    // taken.
    UsernameScreen() {
        SaveCreatureFiles(3);
        SettleMenu();
        menu().PressArena();
        world().StepSeconds(1.2);
    }
    // Looked up afresh at each call and dereferenced unchecked, so the username window must be up.
    engine::InputField& field() {
        return *Window(MenuController::username_window)->Find("InputField")->GetComponent<engine::InputField>();
    }
    float ContinueAlpha() {
        return Window(MenuController::username_buttons_window)->Find("Continue")->GetComponent<engine::CanvasGroup>()->alpha;
    }
    // Types `name` over what the field held and presses Continue, then waits out the check.
    void Submit(const std::string& name) {
        field().SetText(name);
        menu().PressContinueOnUsernameScreen();
        // Long enough for the check to finish; a shorter step would leave the "Checking Username"
        // popup up and nothing decided.
        world().StepSeconds(1.8);
    }
};

TEST(UsernameScreenTest, ContinueStaysPressableAndSaysWhatIsMissing) {
    UsernameScreen screen;
    ASSERT_TRUE(screen.started);
    ASSERT_TRUE(screen.WindowUp(MenuController::username_window));
    // An empty field dims the button to 0.4, yet the press below still answers with a popup.
    EXPECT_FLOAT_EQ(screen.ContinueAlpha(), 0.4f);
    screen.field().SetText("A");
    EXPECT_FLOAT_EQ(screen.ContinueAlpha(), 1.0f) << "the field's change redraws the button";
    screen.field().SetText("");
    screen.menu().PressContinueOnUsernameScreen();
    EXPECT_EQ(screen.PopupBody(), "You must first type a username!");
}

TEST(UsernameScreenTest, NamesAreRefusedWithTheirReasonOrStoredAsTyped) {
    struct Case {
        const char* lang;
        const char* name;
        const char* refusal;  // nullptr: accepted
    };
    // Length is judged without outer spaces: five spaces are too short, while " Ana Lu " passes
    // and is stored with its spaces. The emoji counts for more than one letter: 19 letters plus it
    // make 20 code points, but 21 UTF-16 units or 23 UTF-8 bytes, and the name is refused as too
    // long.
    const Case cases[] = {
        {"", "abcd", "Username too short! Must be at least 5 letters"},
        {"", "     ", "Username too short! Must be at least 5 letters"},
        {"", "abcdefghijklmnopqrs\xF0\x9F\x90\xB1", "Username too long! Must be no longer than 20 letters"},
        {"", "Ann|Bob", "A username cannot contain the character |"},
        // Refusals in the player's language.
        {"spanish", "la mierda", "El nombre que has escrito contiene palabras no permitidas"},
        {"", "la mierda", nullptr},  // the Spanish list is read only in Spanish
        {"french", "bullshit", "Ton pseudo contient des mots interdits"},
        {"", " Ana Lu ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so a name accepted earlier cannot hide a refusal that wrongly
        // stores one.
        UsernameScreen screen;
        ASSERT_TRUE(screen.started);
        // Set after the screen is open, so the word list and the refusal text follow the language
        // at the time of the check.
        screen.game.prefs().SetString("lang", c.lang);
        screen.Submit(c.name);
        if (c.refusal) {
            EXPECT_EQ(screen.popups().curr_popup, PopupController::popup::okay);
            EXPECT_EQ(screen.PopupBody(), c.refusal);
            EXPECT_EQ(screen.game.prefs().GetString("username", ""), "");
            EXPECT_TRUE(screen.WindowUp(MenuController::username_window)) << "the player may edit and try again";
            continue;
        }
        EXPECT_EQ(screen.game.prefs().GetString("username", ""), c.name);
        EXPECT_EQ(screen.popups().curr_popup, PopupController::popup::none);
        EXPECT_FALSE(screen.WindowUp(MenuController::username_window));
        EXPECT_TRUE(screen.Shown(screen.menu().generic_back_to_menu_button)) << "the arena opens";
    }
}

TEST(UsernameScreenTest, TheNameIsReadWhenTheWaitEnds) {
    UsernameScreen screen;
    ASSERT_TRUE(screen.started);
    // Three letters would be refused if the name were taken at the press. The field changes to six
    // letters at 0.5 s, and by 1.8 s in all the longer name is the one stored.
    screen.field().SetText("abc");
    screen.menu().PressContinueOnUsernameScreen();
    EXPECT_EQ(screen.PopupHeader(), "Checking Username");
    screen.world().StepSeconds(0.5);
    screen.field().SetText("abcdef");
    screen.world().StepSeconds(1.3);
    EXPECT_EQ(screen.game.prefs().GetString("username", ""), "abcdef");
}

}  // namespace
}  // namespace zorbel
