// The info panel on the shipped game: its sections laid out below one another
// from their measured texts with their icons, the level bar where it tells
// something, a redraw that replaces the drawing still being laid out, and the
// panel's height animation with its events.
#include "core/AnimationCommandsInfobar.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/ResultControl.h"
#include "engine/animation/Animation.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/AnimatedXPBar.h"
#include "framework/DebugCanvasLines.h"
#include "framework/PopupController.h"
#include "framework/ScrollRegion.h"
#include "tests/core/SavedCreatureFixtures.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using State = breeder_state_t;

// Draws the info panel in the running game and compares the resulting scene objects with the
// layout rules. SetUp starts the game and puts one creature's stats into ResultControl; a test
// then picks a screen state, lets Draw run enough frames for the layout to finish, and reads the
// objects back through Drawn. The panel, its stats and its scroll list are shared state of the
// game, so a test that redraws changes the same objects. The last test plays the show clip instead
// and follows height, scrolling and buttons over time.
class InfoPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        CreatureStats stats = fixtures::SavedCreatureStats({.name = "Caog", .stars = 13, .level = 3});
        // Progress of 4 out of 9 comes back as target_xp and next_level_xp in the level bar test.
        stats.Set("curr_exp", "4");
        stats.Set("next_exp", "9");
        stats.Set("Special Ability", "Nap Attack (sleeps anywhere)");
        stats.Set("Strength", "B+ (quite strong)");
        Result().result_data = stats;
        Result().infobar->SetActive(true);
    }

    MainController& Hub() { return *MainController::Instance; }
    ResultControl& Result() { return *ResultControl::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
    ScrollRegion& List() { return *Result().infobar_scroll_region; }

    // Each drawn element: what it is (a section's text, or the icon template's name) and its top edge.
    struct Element {
        std::string what;
        float y;
        engine::GameObject* object;
    };
    std::vector<Element> Drawn() {
        std::vector<Element> drawn;
        for (const auto& ref : Result().instantiated_info_bar_elements) {
            engine::GameObject* object = ref.get();
            // An entry whose object is gone yields null and is left out.
            if (!object) continue;
            engine::GameObject* text = object->Find("Text");
            // The level bar has a Text child too, so having a text is not enough to be a section;
            // the xp bar child rules it out and it is listed under its object name.
            const bool section = text && object->Find("BG") && !object->Find("xp bar");
            drawn.push_back({section ? text->GetComponent<engine::Text>()->text() : object->name(),
                             object->rectTransform()->anchoredPosition().y, object});
        }
        return drawn;
    }

    void Draw(State state) {
        Breed().breeder_state = state;
        // The argument is false on the result screen and true in the other states; breeder_state
        // is set first so that the drawing runs under the matching screen.
        Result().DrawInfoBarArea(state != State::show_results);
        // The layout is spread over several frames because it depends on measured texts; 30 steps
        // let it finish before anything is read.
        for (int frame = 0; frame < 30; ++frame) game.world().Step();
    }

    testing::GameWorld game;
};

TEST_F(InfoPanelTest, OnTheResultScreenTheSectionsStackBelowTheirIcons) {
    Draw(State::show_results);
    const std::vector<Element> drawn = Drawn();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].what, "<b>Caog</b> likes naps.") << "no level bar on the result screen";
    EXPECT_EQ(drawn[1].what, "Info Icon - Special Ability");
    EXPECT_NE(drawn[2].what.find("Nap Attack"), std::string::npos);
    for (const Element& e : drawn) EXPECT_EQ(e.what.find("Date Saved"), std::string::npos) << "not on the result screen";
    bool strength = false;
    for (const Element& e : drawn) {
        // The stat "B+ (quite strong)" is split at its bracket: the grade takes the colour
        // result_color_A, the remark goes on a second line in the subtext colour. The section is
        // looked for anywhere in the list, so its position does not matter here.
        strength |= e.what == "<b>Strength:</b> <size=75><b><color=#" + engine::ToHtmlStringRGB(Result().result_color_A) +
                                  ">B+</color></b></size>\n<color=#" +
                                  engine::ToHtmlStringRGB(PopupController::Instance->col_infobar_subtext) +
                                  ">quite strong</color>";
    }
    EXPECT_TRUE(strength);

    // Each element starts where the one above ended: an icon's own height, a text's measured height and the spacing.
    float y = 0;
    // Walks down the list with y as the expected top edge of the next element, starting at 0 and
    // getting more negative.
    for (const Element& e : drawn) {
        const auto* rect = e.object->rectTransform();
        auto* label = e.object->Find("Text") ? e.object->Find("Text")->GetComponent<engine::Text>() : nullptr;
        if (e.what.starts_with("Info Icon")) {
            // An icon is positioned by its middle: with y at -200 and a height of 100 it sits at
            // -250, and the next element starts at -300.
            EXPECT_EQ(rect->anchoredPosition(), glm::vec2(-350, y - rect->sizeDelta().y / 2)) << e.what;
            y -= rect->sizeDelta().y;
        } else {
            ASSERT_TRUE(label);
            EXPECT_EQ(e.y, y) << e.what;
            const auto* bg = e.object->Find("BG")->rectTransform();
            // The background is as high as the measured text and 60 wider.
            EXPECT_EQ(bg->sizeDelta(), glm::vec2(label->renderedWidth() + 60, label->renderedHeight()));
            EXPECT_GT(label->renderedHeight(), 0);
            // The measured height is cut to a whole number before the gap of 50 is added, so a
            // text 120.7 high moves y down by 170. Without the cut the expected positions would
            // drift away from the drawn ones.
            y -= std::trunc(label->renderedHeight()) + 50;
        }
    }
    // Adding 50 takes back the gap after the last text, and 300 of the content needs no scrolling.
    // If y ends at -1250, the content is 1200 high and max_scroll is 900.
    EXPECT_EQ(List().max_scroll, -300 - (y + 50));
}

TEST_F(InfoPanelTest, ASavedCreatureShowsItsLevelBarWhereItTellsSomethingAndItsDate) {
    struct Case {
        int32_t level;
        const char* sort_by;
        bool bar;
    };
    // Above level 1 the bar shows even when sorting by newest; at level 1 it shows just for the
    // two sort orders that are about levels.
    for (const Case& c : {Case{3, "newest", true}, Case{1, "newest", false}, Case{1, "most_stars", false},
                          Case{1, "highest_level", true}, Case{1, "lowest_level", true}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.sort_by);
        game.prefs().SetString("sort_by", c.sort_by);
        Result().result_data.Set("level", std::to_string(c.level));
        Draw(State::saved_animals_view_);
        const std::vector<Element> drawn = Drawn();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front().what == "Info Icon - Level Bar", c.bar);
        EXPECT_NE(drawn.back().what.find("Date Saved:</b> 3/14/2024 9:26:53 AM"), std::string::npos) << drawn.back().what;
        // Without a bar the first element is a text section, which has no xp bar to look up.
        if (!c.bar) continue;
        engine::GameObject& bar = *drawn.front().object;
        EXPECT_EQ(bar.Find("Text")->GetComponent<engine::Text>()->text(), "Lvl " + std::to_string(c.level));
        const auto* xp = bar.Find("xp bar")->GetComponent<AnimatedXPBar>();
        EXPECT_EQ(xp->next_level_xp, 9);
        EXPECT_EQ(xp->target_xp, 4);
    }
}

TEST_F(InfoPanelTest, ARedrawReplacesTheDrawingStillBeingLaidOut) {
    Breed().breeder_state = State::show_results;
    Result().DrawInfoBarArea(false);
    // Two frames leave the first drawing unfinished, which is the situation under test.
    game.world().Step();
    game.world().Step();
    // Different facts tell the two drawings apart: any leftover of the first would still say that
    // Caog likes naps.
    Result().result_data.Set("Facts", "Caog is new.");
    Draw(State::show_results);
    const std::vector<Element> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().what, "<b>Caog</b> is new.");
    for (const Element& e : drawn) EXPECT_NE(e.what, "<b>Caog</b> likes naps.");
    // Only this drawing's objects are under the list.
    EXPECT_EQ(List().scroll_parent_->gameObject().children().size(), drawn.size());
}

TEST_F(InfoPanelTest, TheShowClipGrowsThePanelThenLetsItScroll) {
    Breed().breeder_state = State::show_results;
    auto& clips = *Result().infobar->GetComponent<engine::Animation>();
    auto& events = *AnimationCommandsInfobar::Instance;
    // The lines of the result screen, as the reveal sets them.
    DebugCanvasLines::Instance->OverwriteTopPositionAndMiddleHeight(46, 6.5f);
    const float full = Result().infobar_bg_max_height_;
    // Scrolling is switched off first, so finding it on at the end shows that the clip's events
    // turned it on.
    List().DisableScroll();
    ASSERT_TRUE(clips.Play("Show Infobar"));
    game.world().StepSeconds(0.25);
    EXPECT_TRUE(events.animating_info_bar_height);
    // A quarter second in, the height must be clearly between its ends, 20 to 80 percent of the
    // full height, which proves a gradual growth rather than a jump.
    const float growing = Result().infobar_bg->rectTransform()->sizeDelta().y;
    EXPECT_GT(growing, 0.2f * full);
    EXPECT_LT(growing, 0.8f * full);
    EXPECT_FALSE(List().scroll_enabled());
    // Brings the total to 0.75 seconds, by which time the growth has ended and the height is
    // exactly the maximum.
    game.world().StepSeconds(0.5);
    EXPECT_FALSE(events.animating_info_bar_height);
    EXPECT_EQ(Result().infobar_bg->rectTransform()->sizeDelta().y, Result().infobar_bg_max_height_);
    EXPECT_TRUE(List().scroll_enabled());
    EXPECT_TRUE(Result().create_more_bottom_buttons->activeSelf());

    Result().HideAndResetInfobar();
    EXPECT_FALSE(List().scroll_enabled());
    EXPECT_FALSE(Result().infobar->activeSelf());
}

}  // namespace
}  // namespace zorbel
