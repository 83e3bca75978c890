// The one popup: its kinds, replacement, the sizing a frame after opening and
// the callbacks of the button that closed it.
#include "framework/PopupController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/WindowControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

using popup = PopupController::popup;
using popup_color = PopupController::popup_color;

// Starts a whole game world for a test and borrows the popup controller from its static instance.
// The tests open popups through the Show methods, answer them through the Press methods, and read
// back the current kind, the visible parts and the callbacks that ran. Sizing happens when the
// world steps, so a test about height has to step between opening and measuring.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        popups = PopupController::Instance.get();
        ASSERT_NE(popups, nullptr);
    }

    // A null reference counts as not shown. The check takes in the parents too, so a button left
    // switched on under a hidden popup still reads as hidden.
    bool Shown(const engine::Ref<engine::GameObject>& part) const { return part && part->activeInHierarchy(); }
    // Same test for a component, which is as visible as the object it sits on.
    template <class T>
    bool Shown(const engine::Ref<T>& part) const { return part && part->gameObject().activeInHierarchy(); }

    testing::GameWorld game;
    PopupController* popups = nullptr;
    // The callbacks append a name here, so comparing the whole vector checks which ones ran, how
    // often and in what order.
    std::vector<std::string> ran;
};

// The kinds are opened one after another with no hide in between, so each Show call also has to
// switch off the parts that the kind before it left on.
TEST_F(PopupTest, KindsShowTheirPartsAndHeaders) {
    popups->ShowPopupOkay("Saved", "Your creature is saved.", popup_color::blue, nullptr, "OKAY");
    EXPECT_EQ(popups->curr_popup, popup::okay);
    EXPECT_TRUE(Shown(popups->popup_okay_button));
    EXPECT_FALSE(Shown(popups->popup_yesno_buttons));
    // The header of this kind is put into capitals: "Saved" comes out as "SAVED". The processing
    // popup further down keeps its header as it was passed.
    EXPECT_EQ(popups->popup_header_text->text(), "SAVED");
    EXPECT_EQ(popups->text_okay->text(), "OKAY");

    popups->ShowPopupYesNo("Sure?", "Delete it?", "YES", "NO", popup_color::red, nullptr, nullptr);
    EXPECT_EQ(popups->curr_popup, popup::yes_no);
    EXPECT_FALSE(Shown(popups->popup_okay_button));
    EXPECT_TRUE(Shown(popups->popup_yesno_buttons));
    EXPECT_EQ(popups->popup_header_text->text(), "SURE?");

    popups->ShowPopupProcessing("Connecting...", popup_color::lt_grey);
    EXPECT_EQ(popups->curr_popup, popup::processing);
    EXPECT_FALSE(Shown(popups->popup_yesno_buttons));
    EXPECT_TRUE(Shown(popups->popup_transaction_spinner));
    EXPECT_EQ(popups->popup_header_text->text(), "Connecting...");  // as passed
    EXPECT_EQ(popups->popup_body_text->text(), "Please wait.");

    popups->ShowPopupNoEscape("Wait", "Only code closes this.", popup_color::purple);
    // This popup shares the okay kind, so curr_popup cannot tell the two apart. What differs is
    // that neither the okay button nor the yes/no pair is visible.
    EXPECT_EQ(popups->curr_popup, popup::okay);
    EXPECT_FALSE(Shown(popups->popup_transaction_spinner));
    EXPECT_FALSE(Shown(popups->popup_okay_button));
    EXPECT_FALSE(Shown(popups->popup_yesno_buttons));

    popups->HidePopupSimple();
    EXPECT_EQ(popups->curr_popup, popup::none);
    EXPECT_FALSE(Shown(popups->popup_obj));
}

TEST_F(PopupTest, HeaderColours) {
    // An undefined colour falls back to light grey, the same result as asking for light grey
    // itself.
    EXPECT_EQ(popups->GetPopupColor(popup_color::undefined), popups->col_game_lt_grey);
    EXPECT_EQ(popups->GetPopupColor(popup_color::lt_grey), popups->col_game_lt_grey);
    EXPECT_EQ(popups->GetPopupColor(popup_color::blue), popups->col_game_blue);
    EXPECT_EQ(popups->GetPopupColor(popup_color::purple), popups->col_game_purple);
}

TEST_F(PopupTest, ReplacedPopupDropsItsCallbacks) {
    popups->ShowPopupOkay("One", "", popup_color::blue, [this] { ran.push_back("okay"); }, "OKAY");
    // Opened while "One" is still up. From here on the okay callback of "One" must be gone,
    // although nobody pressed its button.
    popups->ShowPopupYesNo("Two", "", "YES", "NO", popup_color::blue, [this] { ran.push_back("yes"); },
                           [this] { ran.push_back("no"); });
    // Runs the yes callback and closes the popup, which is why the okay press below finds nothing
    // up.
    popups->PressPopupYes();
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
    popups->PressPopupOkay();  // nothing is up: only closes
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
}

// The first callback opens another popup while the press that runs it is still in progress. If the
// press closed the popup or emptied the callback slot after running the callback, the second popup
// would vanish or lose its own callback.
TEST_F(PopupTest, CallbackOpeningAPopupOnTheSameButtonKeepsIt) {
    popups->ShowPopupOkay("First", "", popup_color::blue, [this] {
        ran.push_back("first");
        popups->ShowPopupOkay("Second", "", popup_color::blue, [this] { ran.push_back("second"); }, "OKAY");
    }, "OKAY");
    popups->PressPopupOkay();
    // The popup up now is the one opened inside the callback, of the same kind and on the same
    // button as the first.
    EXPECT_EQ(popups->curr_popup, popup::okay);
    EXPECT_TRUE(Shown(popups->popup_obj));
    // The second press shows that the new callback was kept, and that with no further popup opened
    // the controller ends at none.
    popups->PressPopupOkay();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(popups->curr_popup, popup::none);
}

TEST_F(PopupTest, BodySizesThePopupOneFrameLater) {
    popups->ShowPopupOkay("Empty", "", popup_color::blue, nullptr, "OKAY");
    EXPECT_EQ(popups->popup_height(), 0);
    game.world().Step();
    // The total is the body's height plus two fixed parts: 0 + 296 + 294 = 590.
    EXPECT_EQ(popups->popup_height(), 0 + 296 + 294);

    popups->ShowPopupOkay("Long", "A body of several words that wraps onto more than one line of the box.",
                          popup_color::blue, nullptr, "OKAY");
    // Opening again puts the height back to 0, so the 590 of the previous popup does not linger
    // until the new body is measured.
    EXPECT_EQ(popups->popup_height(), 0);
    game.world().Step();
    const float rendered = popups->popup_body_text->preferredHeight();
    // Guards the next check: with a rendered height of 0 the sum would be 590 again, and the test
    // could not tell that the body was counted.
    EXPECT_GT(rendered, 0);
    EXPECT_EQ(popups->popup_height(), rendered + 296 + 294);
}

// Covers two ways in which a sizing still waiting for the next frame can be out of date: its popup
// was hidden, or another kind took its place.
TEST_F(PopupTest, SizingNeverReopensOrResizesAPopupGoneInTheSameFrame) {
    popups->ShowPopupProcessing("Loading", popup_color::blue);
    popups->HidePopupSimple();
    game.world().Step();
    EXPECT_FALSE(Shown(popups->popup_obj));
    EXPECT_EQ(popups->curr_popup, popup::none);

    popups->ShowPopupOkay("Old", "A body that would size the popup.", popup_color::blue, nullptr, "OKAY");
    popups->ShowPopupUpdateGame();
    game.world().Step();
    EXPECT_EQ(popups->curr_popup, popup::update_game);
    // The update popup has a fixed height of its own. A late sizing for "Old" would overwrite it
    // with the body height plus 590.
    EXPECT_EQ(popups->popup_height(), PopupController::update_game_height);
}

TEST_F(PopupTest, UpdateReminderTeardownRemovesItsWindow) {
    popups->ShowPopupUpdateGame();
    EXPECT_TRUE(WindowControl::Instance->GetWindow("Popup - Updates").alive());
    // The reminder is dismissed through the no button. That has to take down the window created
    // for it as well, not just reset the popup.
    popups->PressPopupNo();
    EXPECT_FALSE(WindowControl::Instance->GetWindow("Popup - Updates").alive());
}

// Needs no fixture, since InsertOutsideText is called on the class and the parser works on a plain
// string.
TEST(PopupText, OutsideTextCannotBecomeALink) {
    const std::string joined = PopupController::InsertOutsideText(
        "PLAYER_NAME has joined you.", "PLAYER_NAME", "<link=\"https://example.com\">Tap</link>");
    // Parses the joined string as rich text. The inserted markup must yield no link and yet stay
    // readable letter by letter, so it can be neither obeyed nor stripped out.
    const engine::RichText shown = engine::ParseRichText(joined);
    EXPECT_TRUE(shown.links.empty());
    EXPECT_EQ(shown.visible_text, "<link=\"https://example.com\">Tap</link> has joined you.");
    // Each occurrence of the placeholder is replaced, not just the first.
    EXPECT_EQ(PopupController::InsertOutsideText("A and A", "A", "b"), "b and b");
}

}  // namespace
}  // namespace zorbel
