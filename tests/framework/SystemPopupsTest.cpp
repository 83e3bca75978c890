// The game's own popups on the shipped scene: language, settings and its
// switches, videos, the terms notice and its record, the debug lock, and the
// links that may open.
#include "framework/PopupController.h"

#include "core/MainController.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "framework/AudioControl.h"
#include "framework/LinkOpener.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbel {
namespace {

using popup = PopupController::popup;

// gtest builds a new fixture for each test, so every test starts from its own GameWorld. `popups`
// is a borrowed pointer to the controller found after start-up and is only good while `game`
// lives.
class SystemPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests below can use
        // `popups` without a null check.
        ASSERT_TRUE(game.StartUp());
        popups = PopupController::Instance.get();
        ASSERT_NE(popups, nullptr);
    }

    // Gives null while no such window is open, which the debug lock test relies on. The other
    // callers use the result at once, so their popup must be showing first.
    engine::GameObject* Window(const char* name) { return WindowControl::Instance->GetWindow(name).get(); }
    std::string Body() { return popups->popup_body_text->text(); }

    testing::GameWorld game;
    PopupController* popups = nullptr;
};

TEST_F(SystemPopupsTest, TheLanguageButtonOfTheStoredLanguageIsHighlighted) {
    // Looks the window and button up anew on each call, so it judges the popup as it stands after
    // the latest change. It compares with the controller's own highlight colour, not with a
    // literal.
    const auto selected = [&](const char* button) {
        auto* image = Window("Popup - Language Buttons")->Find(button)->GetComponent<engine::Image>();
        return image->color == popups->col_lang_button_selected;
    };
    struct Case {
        const char* stored;
        const char* button;  // null: none
    };
    // An empty stored language counts as English, but an unknown one does not fall back to it:
    // with "klingon" all four buttons must stay plain.
    for (const Case& c : {Case{"", "English"}, Case{"english", "English"}, Case{"hindi", "Hindi"}, Case{"klingon", nullptr}}) {
        game.prefs().SetString("lang", c.stored);
        popups->ShowPopupLanguage();
        ASSERT_EQ(popups->curr_popup, popup::language);
        for (const char* button : {"English", "Portuguese", "French", "Hindi"}) {
            // The null check comes first because a std::string must not be built from null. For
            // "hindi" the right side is true for the Hindi button alone, so a second highlighted
            // button fails too.
            EXPECT_EQ(selected(button), c.button && std::string(c.button) == button) << c.stored << " " << button;
        }
    }
    // A blank name must change nothing, so the store still holds "klingon" from the last round of
    // the loop.
    popups->PressChangeLanguage("  ");
    EXPECT_EQ(game.prefs().GetString("lang"), "klingon");
    popups->PressChangeLanguage("french");
    EXPECT_EQ(game.prefs().GetString("lang"), "french");
    EXPECT_TRUE(selected("French"));
    EXPECT_EQ(popups->curr_popup, popup::language);  // it stays open

    // A finger picks a language and closes the popup.
    game.world().Step();
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "ITALIANO"));
    EXPECT_EQ(game.prefs().GetString("lang"), "italian");
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
    EXPECT_EQ(popups->curr_popup, popup::none);
}

TEST_F(SystemPopupsTest, SettingsShowTheTermsRecordAndSwitchTheSounds) {
    MenuController& menu = *MenuController::Instance;
    menu.PressSettingsCog();
    ASSERT_EQ(popups->curr_popup, popup::settings);
    // A fresh install: the age gate's lookup found no service, so it asks against the table's strictest age.
    EXPECT_EQ(popups->versions_text->text(), "Acc T&C=N/A\nGate=16-false");
    EXPECT_FLOAT_EQ(popups->versions_text->color->a, 0.3f);
    EXPECT_TRUE(popups->popup_settings_buttons->activeInHierarchy());
    EXPECT_NE(menu.text_music_disabled->text().find(">ENABLED</color>"), std::string::npos);

    menu.PressEnableDisableMusic();
    // The stored number says disabled, not enabled: 1 means the sound is off, in step with the
    // muted source.
    EXPECT_EQ(game.prefs().GetInt("music_disabled"), 1);
    EXPECT_TRUE(AudioControl::Instance->music_source->mute);
    EXPECT_EQ(menu.text_music_disabled->text(), "Music: <color=#999999>DISABLED</color>");
    menu.PressEnableDisableSFX();
    EXPECT_EQ(game.prefs().GetInt("sfx_disabled"), 1);
    EXPECT_TRUE(AudioControl::Instance->merge_source->mute);
    // The same button switches back, so a second press must lift the mute while the effects stay
    // off.
    menu.PressEnableDisableMusic();
    EXPECT_FALSE(AudioControl::Instance->music_source->mute);

    popups->WriteAcceptedTerms();
    game.prefs().SetString("age_gate", "is_adult");
    game.prefs().SetInt("age_gate_min_age", 13);
    // The popup is shown again after the store was changed, so that its text reflects the new
    // record. The minimum age 13 and the answer "is_adult" give "Gate=13-true".
    popups->ShowPopupSettings();
    // The date is read back from the store instead of being written out, so the expected text
    // holds on whatever day the test runs.
    const std::string date = game.prefs().GetString("terms_1_accept_date");
    EXPECT_FALSE(date.empty());
    EXPECT_EQ(popups->versions_text->text(), "Acc T&C=1 -> " + date + "\nGate=13-true");
    game.world().Step();
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
    EXPECT_EQ(popups->curr_popup, popup::none);
}

TEST_F(SystemPopupsTest, TermsAtStartUpByWhatWasAcceptedAndAnswered) {
    struct Case {
        int accepted;
        const char* age_gate;  // null: not answered yet
        // The return value and the visible popup are checked apart because they differ in the
        // first two rows: without an age answer the call returns true, yet no okay popup appears.
        bool result, shown;
    };
    const Case cases[] = {
        {0, nullptr, true, false},   // first run: the age gate asks, nothing else shows
        {1, nullptr, true, false},
        {0, "is_adult", true, true},
        {1, "is_adult", false, false},
        {7, nullptr, true, true},
    };
    for (const Case& c : cases) {
        // Closes what an earlier row left open. The third row shows the notice and the fourth
        // expects none, so a leftover popup would fail it.
        popups->HidePopupSimple();
        game.prefs().SetInt("terms_accepted", c.accepted);
        // An unanswered age gate is a missing key, so the answer of the row before must be
        // deleted, not overwritten with an empty text.
        game.prefs().DeleteKey("age_gate");
        if (c.age_gate) game.prefs().SetString("age_gate", c.age_gate);
        EXPECT_EQ(popups->TryShowTermsAndConditionsOnStartup(), c.result) << c.accepted;
        EXPECT_EQ(popups->curr_popup == popup::okay, c.shown) << c.accepted;
    }
}

TEST_F(SystemPopupsTest, TheChildNoticeNamesTheRegionsAgeAndLinksToTheTermsPage) {
    game.prefs().SetString("age_gate", "is_child");
    game.prefs().SetInt("age_gate_min_age", 16);
    popups->ActuallyShowTermsAndConditions();
    const std::string body = Body();
    EXPECT_NE(body.find("under 16"), std::string::npos);
    // The stored age must replace the number everywhere: 13 may not remain anywhere in the body,
    // its tags and links included.
    EXPECT_EQ(body.find("13"), std::string::npos);
    // rfind from position 0 can only match at the very start, so this is a test for a prefix.
    EXPECT_EQ(body.rfind("<size=50>", 0), 0u);
    const engine::RichText parsed = engine::ParseRichText(body);
    ASSERT_EQ(parsed.links.size(), 2u);
    for (const auto& link : parsed.links) EXPECT_EQ(link.id, "https://zorbel.example/terms");

    game.world().Step(2);  // the popup takes its body's height
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "CONTINUE"));  // records the acceptance
    EXPECT_EQ(game.prefs().GetInt("terms_accepted"), 1);
    EXPECT_TRUE(game.prefs().HasKey("terms_1_accept_date"));
    EXPECT_FALSE(popups->TryShowTermsAndConditionsOnStartup());
}

TEST_F(SystemPopupsTest, OnlyTheGamesOwnPagesOpen) {
    struct Case {
        std::string address;
        bool opens;
    };
    // Beginning with an allowed page is not enough: the terms address followed by "/../phish" is
    // refused. The store page comes from the pack settings, so the row follows them when they
    // change.
    const Case cases[] = {
        {"https://zorbel.example/terms", true},
        {"https://zorbel.example/privacy", true},
        {engine::PackSettings::Current().GetString("android_store_developer_page"), true},
        {"https://video.example/zorbel", true},
        {"https://evil.example/zorbel", false},
        {"https://zorbel.example/terms/../phish", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The count is taken before each call, so a refused address must add nothing and an
        // allowed one exactly one entry.
        const size_t before = game.world().openedUrls().size();
        EXPECT_EQ(LinkOpener::OpenAllowed(c.address), c.opens) << c.address;
        EXPECT_EQ(game.world().openedUrls().size(), before + (c.opens ? 1 : 0)) << c.address;
    }
    EXPECT_TRUE(testing::GameWorld::ErrorLogged("refused to open a link"));

    // The videos popup's buttons open the community pages the settings name.
    popups->ShowVideosPopup();
    ASSERT_EQ(popups->curr_popup, popup::videos);
    // Takes the name of a setting, not an address; the address that opens is the one stored under
    // that name.
    Window("Popup - Videos")->GetComponent<LinkOpener>()->OpenPageSetting("community_tiktok_page");
    EXPECT_EQ(game.world().openedUrls().back(), "https://clips.example/zorbel");
    EXPECT_EQ(popups->text_okay->text(), "CLOSE");
}

TEST_F(SystemPopupsTest, TheDebugLockOpensAfterTheRightNumberOfHeaderTaps) {
    MenuController& menu = *MenuController::Instance;
    const int unlock = popups->DebugUnlockTapCount();
    ASSERT_EQ(unlock, 7);
    popups->ClickHeader();  // not armed: ignored

    // With an unlock count of 7 this tries 6 and 8 taps. Both must fail, so the count has to be
    // exact, not merely reached.
    for (int taps : {unlock - 1, unlock + 1}) {
        menu.PressDebugMode();
        ASSERT_EQ(popups->curr_popup, popup::okay);
        for (int i = 0; i < taps; ++i) popups->ClickHeader();
        // The taps are judged when the notice is confirmed, and the counter goes back to zero
        // then, which lets the second round start clean.
        popups->PressPopupOkay();
        EXPECT_EQ(popups->header_clicks, 0) << taps;
        EXPECT_EQ(game.prefs().GetInt("debug_enabled"), 0) << taps;
    }
    // Taps under a notice that was replaced still count at the next check.
    menu.PressDebugMode();
    for (int i = 0; i < 3; ++i) popups->ClickHeader();
    menu.PressDebugMode();
    // Three taps under the first notice and four under the second make 7, so showing the notice
    // again must not reset the counter.
    for (int i = 0; i < unlock - 3; ++i) popups->ClickHeader();
    popups->PressPopupOkay();
    ASSERT_EQ(popups->curr_popup, popup::debug_window);
    EXPECT_EQ(game.prefs().GetInt("debug_enabled"), 1);
    EXPECT_EQ(popups->versions_text->text(), "Build: 1.0.0\nZL-loc: 1000\nZL-srv: ?\nCurr T&C: 1");
    EXPECT_NE(Window("Debug Buttons"), nullptr);

    popups->HidePopupSimple();
    // Hiding the popup takes the button window away too, while the stored flag stays 1. That flag
    // is why the next press needs no taps.
    EXPECT_EQ(Window("Debug Buttons"), nullptr);
    menu.PressDebugMode();  // from now on straight to the window
    EXPECT_EQ(popups->curr_popup, popup::debug_window);
}

}  // namespace
}  // namespace zorbel
