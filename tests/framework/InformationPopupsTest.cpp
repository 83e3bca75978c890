// The creature information popups on the shipped game: the shiny feature, the
// rarity table and the congratulation with their odds, and the arena stats
// with its move boxes laid out from the measured texts.
#include "core/ResultControl.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"
#include "framework/MoveBoxLayout.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace zorbel {
namespace {

using popup = PopupController::popup;

TEST(StatsColTest, EachBandHasItsColour) {
    struct Case {
        int32_t level;
        int r, g, b;
    };
    // The levels sit on the edges of the bands 1 to 3, 4 to 6, 7 to 9, and 10 alone. Anything
    // below 1 or above 10 gives black, still with full alpha.
    const Case cases[] = {{-1, 0, 0, 0},     {0, 0, 0, 0},     {1, 255, 244, 36}, {3, 255, 244, 36}, {4, 164, 255, 36},
                          {6, 164, 255, 36}, {7, 0, 255, 115}, {9, 0, 255, 115},  {10, 0, 255, 242}, {11, 0, 0, 0}};
    for (const Case& c : cases) {
        const engine::Color32 color = PopupController::StatsCol(c.level).ToColor32();
        EXPECT_EQ(color.r, c.r) << c.level;
        EXPECT_EQ(color.g, c.g) << c.level;
        EXPECT_EQ(color.b, c.b) << c.level;
        EXPECT_EQ(color.a, 255) << c.level;
    }
}

TEST(MoveBoxLayoutTest, BoxesStackFromTheirMeasuredHeightsCentredAndMovedUp) {
    // Boxes of 160, 110, 140 and 180 with their borders: 590 in all.
    const MoveBoxLayout layout = LayOutMoveBoxes({100, 50, 80, 120});
    // The first box, 160 high, has its centre at 295 - 80 + 50 = 265. The second starts 160 lower:
    // 295 - 160 - 55 + 50 = 130.
    EXPECT_FLOAT_EQ(layout.box_y[0], 265);
    EXPECT_FLOAT_EQ(layout.box_y[1], 130);
    EXPECT_FLOAT_EQ(layout.box_y[2], 5);
    EXPECT_FLOAT_EQ(layout.box_y[3], -155);
    // The header sits 90 above the top of the moved stack, 345 + 90, and the buttons 150 below its
    // bottom, -245 - 150.
    EXPECT_FLOAT_EQ(layout.header_y, 435);
    EXPECT_FLOAT_EQ(layout.buttons_y, -395);
    EXPECT_FLOAT_EQ(layout.popup_height, 590 + 500);
}

class InformationPopupsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.StartUp()); }

    PopupController& Popups() { return *PopupController::Instance; }
    CreatureStats& Creature() { return ResultControl::Instance->result_data; }
    // Gives null when no window of that name is open, which the tests use to check that a popup is
    // really gone.
    engine::GameObject* Window(const char* name) { return WindowControl::Instance->GetWindow(name).get(); }
    std::string TextAt(const char* window, const std::string& path) {
        engine::GameObject* root = Window(window);
        engine::GameObject* object = root ? root->Find(path) : nullptr;
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Counts the move boxes by the start of their names, adding 1 for each match. The arena stats
    // popup has to be open, since its window is used unchecked.
    int Boxes() {
        engine::GameObject* folder = Window("Popup - Arena Stats")->Find("folder-2");
        int n = 0;
        for (const engine::GameObject* child : folder->children()) n += child->name().starts_with("move");
        return n;
    }

    testing::GameWorld game;
};

TEST_F(InformationPopupsTest, TheShinyPopupsGiveTheOddsOfEachKind) {
    Popups().ShowShinyPopup();
    EXPECT_EQ(Popups().curr_popup, popup::shiny);
    EXPECT_EQ(TextAt("Popup - Shiny", "golden/text"),
              "<b>Golden Animals</b>\nChance to find: 1 in 20+\n+3 stars\n+50% Arena Power");
    EXPECT_EQ(TextAt("Popup - Shiny", "iridescent/text"),
              "<b>Iridescent Animals</b>\nChance to find: 1 in 200+\n+7 stars\n+200% Arena Power");

    // Its button leads to the table, which replaces it.
    game.world().Step();
    ASSERT_TRUE(engine::testing::TapButton(game.world(), "FULL RARITY TABLE"));
    ASSERT_EQ(Popups().curr_popup, popup::rarity_table);
    EXPECT_EQ(Window("Popup - Shiny"), nullptr);
    const std::string golden = TextAt("Popup - Rarity Table", "scroll-mask/scroll_obj/golden/lower_text");
    // The odds grow by 5 for each star above nine: 20 + 9 * 5 = 65 at 18 stars, as the last row
    // says.
    EXPECT_TRUE(golden.starts_with("9 stars (or fewer) = 1 in 20\n10 stars = 1 in 25\n")) << golden;
    EXPECT_TRUE(golden.ends_with("\n18 stars = 1 in 65")) << golden;
    EXPECT_TRUE(TextAt("Popup - Rarity Table", "scroll-mask/scroll_obj/diamond/lower_text").ends_with("20 stars = 1 in 275"));
    Popups().PressPopupOkay();
    EXPECT_EQ(Popups().curr_popup, popup::none);

    Popups().ShowShinyCongratsPopup("diamond", 14, nullptr);
    // The number has to agree with the table: diamond odds of 1 in 125 at 14 stars and 1 in 275 at
    // 20.
    EXPECT_EQ(TextAt("Popup - Shiny Congrats", "text"),
              "Congrats, you found a 14-star <b>Diamond Animal</b>! The odds of finding this was 1 in 125");
    game.world().Step();
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
    EXPECT_EQ(Popups().curr_popup, popup::none);
}

// Every row of the table shows whole on the screen, and OKAY takes a finger's
// tap, upright on a phone and a tablet and on a phone held sideways.
TEST_F(InformationPopupsTest, TheRarityTableShowsEveryRowAndOkayClosesItAtEverySize) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1080, 1920}, Size{1600, 2560}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::SetResolution(size.width, size.height);
        // Time passes after the change of size, and again after opening, so that the layout has
        // settled before the screen is read.
        game.world().StepSeconds(1);
        Popups().ShowRarityTablePopup();
        game.world().StepSeconds(1);
        const std::vector<engine::ScreenItem> screen = engine::ScreenText::Read();
        // Finds an item by its exact text in the one snapshot taken above, so the checks compare
        // positions from the same moment. The end iterator means the text is not on the screen.
        const auto at = [&](const std::string& text) {
            return std::find_if(screen.begin(), screen.end(), [&](const engine::ScreenItem& item) { return item.text == text; });
        };
        ASSERT_NE(at("FULL RARITY TABLE"), screen.end());
        ASSERT_NE(at("Golden Animals\n= Normal stars + 3"), screen.end()) << engine::ScreenText::Format(screen);
        // Screen y grows upwards, so the header's lower edge has to be at or above the upper edge
        // of the first row.
        EXPECT_GE(at("FULL RARITY TABLE")->bounds.min.y, at("Golden Animals\n= Normal stars + 3")->bounds.max.y)
            << "the header covers the table";
        for (const char* kind : {"golden", "diamond", "iridescent"}) {
            for (const char* part : {"main_text", "lower_text"}) {
                const std::string path = std::string("scroll-mask/scroll_obj/") + kind + "/" + part;
                const engine::GameObject* object = Window("Popup - Rarity Table")->Find(path);
                ASSERT_NE(object, nullptr) << path;
                const engine::RectTransform& rect = *object->rectTransform();
                const auto* text = object->GetComponent<engine::Text>();
                // Text higher than its box would run into its neighbour even when nothing cuts it
                // off, so this is checked apart from the visible bounds.
                EXPECT_LE(text->renderedHeight(), rect.rect().height) << path << " runs out of its box";
                // These are the bounds of the whole box, while the snapshot's are those of what
                // shows. A row cut off by the scroll mask makes the two differ by more than the
                // one pixel allowed.
                const engine::ScreenBounds whole = engine::RectTransformUtility::ScreenBoundsOf(rect, engine::CanvasCameraOf(rect));
                // Matched by object and not by text, so the right item is compared even if two
                // rows read the same.
                const auto shown = std::find_if(screen.begin(), screen.end(),
                                                [&](const engine::ScreenItem& item) { return item.object.get() == object; });
                ASSERT_NE(shown, screen.end()) << path << " is not on the screen:\n" << engine::ScreenText::Format(screen);
                EXPECT_NEAR(shown->bounds.min.y, whole.min.y, 1) << path << " is cut off";
                EXPECT_NEAR(shown->bounds.max.y, whole.max.y, 1) << path << " is cut off";
            }
        }
        // Closing the popup is also what lets the next size begin with none open.
        EXPECT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
        EXPECT_EQ(Popups().curr_popup, popup::none);
    }
}

TEST_F(InformationPopupsTest, ArenaStatsShowTheStatsThenFourBoxesHoweverThePagesArePressed) {
    const char* stats[] = {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"};
    for (const char* stat : stats) Creature().Set(stat, "7");
    // Not a number, so the popup has to show "?" for this stat while the others keep their 7.
    Creature().Set("Attack", "strong");
    // The markup inside the name is there to show that a move's own text is displayed literally.
    Creature().Set("Move0", "Name=Bite <b>hard</b>\nDescription=Bites.");
    Creature().Set("Move1", "Name=Claw\nDescription=Scratches.");
    // Without an equals sign neither a name nor a description can be read from this move.
    Creature().Set("Move2", "Name Howl");
    Creature().Set("Move3", "Name=Roar\nDescription=Loud.");

    Popups().ShowBattleStats(Creature());
    EXPECT_EQ(Popups().curr_popup, popup::battle_stats);
    EXPECT_EQ(TextAt("Popup - Arena Stats", "folder-1/stats/stat-vitality/Text Label"),
              "<color=#ffffff>Vitality: </color>7");
    EXPECT_EQ(TextAt("Popup - Arena Stats", "folder-1/stats/stat-attack/Text Label"),
              "<color=#ffffff>Attack: </color>?");
    EXPECT_FLOAT_EQ(Popups().popup_height(), 1000);

    // Quick presses: page 2, back after one box, page 2 again.
    Popups().ShowBattleStatsPage2();
    // Page 2 adds its boxes over several steps, so after one step the build is still under way
    // when page 1 is pressed.
    game.world().Step(1);
    Popups().ShowBattleStatsPage1();
    // Going back removes the boxes already built; otherwise the next visit would add to them.
    EXPECT_EQ(Boxes(), 0);
    Popups().ShowBattleStatsPage2();
    game.world().Step(1);
    // A second press during the build must not start another one beside it, or there would be more
    // than four boxes.
    Popups().ShowBattleStatsPage2();
    game.world().Step(6);
    EXPECT_EQ(Boxes(), 4);
    // Four texts and their borders, the header and the buttons.
    EXPECT_GT(Popups().popup_height(), 4 * 60 + 500);

    engine::GameObject* folder = Window("Popup - Arena Stats")->Find("folder-2");
    // Boxes are numbered from 1 and moves from 0, so "move1" shows Move0 and "move3" shows Move2.
    const std::string first = folder->Find("move1/text")->GetComponent<engine::Text>()->text();
    EXPECT_NE(first.find("<noparse>"), std::string::npos) << first;
    // The unreadable move still gets a box, with question marks for its name and no description.
    // The literal is split because two question marks followed by "<" form a trigraph in older
    // C++.
    EXPECT_EQ(folder->Find("move3/text")->GetComponent<engine::Text>()->text(),
              "<size=50><b>Special Ability: ?""?""?</b></size>\n<i></i>");
    const float y1 = folder->Find("move1")->transform().localPosition().y;
    const float y2 = folder->Find("move2")->transform().localPosition().y;
    // The first box lies above the second; y grows upwards.
    EXPECT_GT(y1, y2);

    // Closed while page 2 is being built: the build stops with its window.
    Popups().ShowBattleStatsPage1();
    Popups().ShowBattleStatsPage2();
    game.world().Step(1);
    Popups().HidePopupSimple();
    // Six steps were enough for four boxes above, so a build still running without its window
    // would have had time to show itself.
    game.world().Step(6);
    EXPECT_EQ(Popups().curr_popup, popup::none);
    EXPECT_EQ(Window("Popup - Arena Stats"), nullptr);

    // A finger turns the page and closes the popup.
    Popups().ShowBattleStats(Creature());
    game.world().Step();
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "NEXT PAGE >"));
    game.world().Step(6);
    EXPECT_EQ(Boxes(), 4);
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "CLOSE"));
    EXPECT_EQ(Popups().curr_popup, popup::none);
}

// The arena stats of the creature on show open from both creature screens'
// buttons as shipped: the result's bottom row and the saved creature's details.
TEST_F(InformationPopupsTest, BothCreatureScreensOpenTheArenaStatsOfTheCreatureOnShow) {
    struct Case {
        const char* screen;
        // Opens the screen and returns the object that holds its "Battle_stats" button; everything
        // after that is the same for both cases.
        std::function<engine::GameObject*()> open;
    };
    const Case cases[] = {
        {"result",
         [] {
             ResultControl& result = *ResultControl::Instance;
             result.ShowCreateMoreButtons();
             return result.create_more_bottom_buttons.get();
         }},
        {"saved details",
         [this] {
             WindowControl::Instance->CreateWindow("Saved - Delete Etc", WindowControl::window_positioning::right_before_popup);
             return Window("Saved - Delete Etc");
         }},
    };
    // Set once, before either screen is opened: both must show this same creature, so both expect
    // the 9.
    Creature().Set("Vitality", "9");
    for (const Case& c : cases) {
        engine::GameObject* screen = c.open();
        ASSERT_NE(screen, nullptr) << c.screen;
        game.world().Step(1);
        // Looks for the button in two stages, so a screen without it fails the check below by name
        // instead of crashing.
        auto* button = screen->Find("Battle_stats") ? screen->Find("Battle_stats")->GetComponent<engine::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << c.screen;
        button->Press();
        EXPECT_EQ(Popups().curr_popup, popup::battle_stats) << c.screen;
        EXPECT_EQ(TextAt("Popup - Arena Stats", "folder-1/stats/stat-vitality/Text Label"),
                  "<color=#ffffff>Vitality: </color>9")
            << c.screen;
        // The popup's own close control.
        Window("Popup - Arena Stats")->Find("close")->GetComponent<engine::Button>()->Press();
        game.world().Step(1);
        EXPECT_EQ(Popups().curr_popup, popup::none) << c.screen;
        EXPECT_EQ(Window("Popup - Arena Stats"), nullptr) << c.screen;
    }
}

}  // namespace
}  // namespace zorbel
