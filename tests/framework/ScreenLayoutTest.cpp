// Phone and tablet layout: the tablet test and the side column's values for
// a table of screen sizes, the re-arranging routines' positions against the
// guide lines for those sizes, and a live change of screen size on the
// shipped combining screen.
#include "battle/Ally.h"
#include "battle/Battle3DController.h"
#include "battle/BattleController.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "framework/DebugCanvasLines.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaUsernamesAnimation.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zorbel {
namespace {

using Utils = ScreenResolutionUtils;

// Reaches the size-change handler the way a platform's report would.
class ResolutionProbe : public ScreenResolutionUtils {
    ENGINE_COMPONENT(ResolutionProbe, ScreenResolutionUtils)

public:
    using ScreenResolutionUtils::HandleResolutionChanged;
};

// A screen size with the results expected for it. The last three values describe the tablet side
// column. The square row carries them although it is not a tablet, because the first test asks the
// column functions directly, while the layout test expects phone positions for it.
struct Shape {
    const char* name;
    int width, height;
    bool tablet;
    // The values run in straight lines over width divided by height, with a bend at 16:9. For 3:2
    // the ratio 1.5 lies 0.375 of the way from 4:3 to 16:9, so x is -998 - 0.375 * 316 = -1116.5
    // and the scale is 1 + 0.375 * 0.3 = 1.1125. Ratios outside the authored range continue the
    // nearest line: 3:1 gives a scale of 1.3 + 2.2 * 0.1 = 1.52.
    float buttons_x, buttons_scale, shuffle_y;
};

// Tablet values at the authored ratios, between them and beyond both ends.
constexpr Shape kShapes[] = {
    {"phone", 1080, 1920, false, 0, 1, 0},
    {"tablet 4:3", 2048, 1536, true, -998, 1, -332},
    {"3:2", 1500, 1000, true, -1116.5f, 1.1125f, -246.875f},
    {"16:9", 1920, 1080, true, -1314, 1.3f, -105},
    {"2:1", 2000, 1000, true, -1428.8f, 1.34f, -65.8f},
    {"21:9", 2520, 1080, true, -1601, 1.4f, -7},
    {"very wide 3:1", 3000, 1000, true, -1945.4f, 1.52f, 110.6f},
    {"square", 1500, 1500, false, -761, 0.775f, -502.25f},
};

// Uses a bare engine world instead of a started game, because the functions under test need no
// more than a screen size and the log.
TEST(TabletRules, TabletTestAndSideColumnValuesByAspectRatio) {
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::TestWorldOptions(folder.path()));
    for (const Shape& shape : kShapes) {
        engine::Screen::SetResolution(shape.width, shape.height);
        // The square screen counts as a phone: a tablet here is a screen wider than it is high by
        // enough, as the 3:2 and 4:3 rows are.
        EXPECT_EQ(Utils::is_tablet(), shape.tablet) << shape.name;
        if (std::string(shape.name) == "phone") continue;  // the layout never asks a phone
        EXPECT_NEAR(Utils::GetButtonsX(), shape.buttons_x, 0.1) << shape.name;
        EXPECT_NEAR(Utils::GetButtonsScale(), shape.buttons_scale, 1e-3) << shape.name;
        EXPECT_NEAR(Utils::GetShuffleButtonsY(), shape.shuffle_y, 0.1) << shape.name;
    }
    // Beyond 16:9 the menu's values stay put; below 4:3 they still extrapolate.
    engine::Screen::SetResolution(2520, 1080);
    EXPECT_FLOAT_EQ(Utils::GetMenuCountdownY(), -1121);
    engine::Screen::SetResolution(1500, 1500);
    // The authored values are -780 at 4:3 and 168 more at 16:9. A square screen lies at (1 -
    // 1.333) / 0.444 = -0.75 of that span, so the result is -780 - 126 = -906.
    EXPECT_NEAR(Utils::GetMenuCentralButtonsY(), -780 + (1 - 4.0f / 3) / (16.0f / 9 - 4.0f / 3) * 168, 1e-2);

    const float ratios[] = {1, 2};
    const float values[] = {10, 20};
    // NaN compares false with both ratios, so no segment can claim it. The function then answers
    // with the first value, 10, and logs a warning.
    EXPECT_EQ(Utils::ComputeUnclamped(std::numeric_limits<float>::quiet_NaN(), ratios, values), 10);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "not handled; defaulting to first value."));
}

// Runs the layout against the started game. The guide lines in DebugCanvasLines supply the phone
// positions, and the rearranging routines move windows found by name. A test can run those
// routines by hand after setting a screen size, or use Resize and let a world step bring them
// about.
class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        hub = MainController::Instance.get();
        breed = BreedControl::Instance.get();
        lines = DebugCanvasLines::Instance.get();
        // The canvas is tested last, after lines is known not to be null. MakeWindow hangs its
        // windows under that canvas.
        ASSERT_TRUE(hub && breed && lines && lines->canvas);
    }

    // A window of a screen still to come, registered as its screen would.
    engine::GameObject& MakeWindow(const std::string& name) {
        engine::GameObject& window = engine::GameObject::CreateUI(name, &lines->canvas->gameObject());
        // The routines are handed no pointer to the window; this entry under its name is what lets
        // them reach it.
        WindowControl::Instance->instantiated_windows[name] = &window;
        return window;
    }
    static glm::vec3 At(const engine::GameObject& object) { return object.transform().localPosition(); }
    // Reads x alone, so it stands for the whole scale just where an object is scaled evenly.
    static float Scale(const engine::GameObject& object) { return object.transform().localScale().x; }
    void Resize(int width, int height) {
        engine::Screen::SetResolution(width, height);
        // The change of size is acted on during a step. Tests that call SetResolution without
        // stepping run the routines themselves.
        game.world().Step();
    }

    testing::GameWorld game;
    MainController* hub = nullptr;
    BreedControl* breed = nullptr;
    DebugCanvasLines* lines = nullptr;
};

TEST_F(ScreenLayoutTest, RoutinesPlaceAlongTheLinesOnPhonesAndInTheSideColumnOnTablets) {
    engine::GameObject& details = MakeWindow("Saved - View Details");
    engine::GameObject& shuffle = MakeWindow("Breed - Shuffle Button");
    engine::GameObject& next = MakeWindow("Breed - Next w back");
    // Starts the button away from the origin, so that finding it at the origin on a phone proves
    // the routine moved it.
    shuffle.transform().SetLocalPosition({40, 40, 0});
    lines->OverwriteTopPositionAndMiddleHeight(DebugCanvasLines::breeder_top_line_percent,
                                               DebugCanvasLines::breeder_middle_line_height);
    // Lower controls centre between the bottom line (2.75 %) and the middle line (8.75 %).
    const float lower = (lines->PercentageToY(2.75f) + lines->PercentageToY(8.75f)) / 2;
    for (const Shape& shape : kShapes) {
        engine::Screen::SetResolution(shape.width, shape.height);
        // Runs three routines by name with no world step, so the positions below come from these
        // routines for the size just set.
        lines->RunReArrangers({"ReArrangeViewDetails", "ReArrangeShuffleButton", "ReArrangeBreederNextButton"});
        // Takes in the first row and the last. The square comes after six tablet shapes, so its
        // checks also show that the phone layout undoes the column's x and scale.
        if (!shape.tablet) {
            EXPECT_EQ(At(details), glm::vec3(0, lower, 0)) << shape.name;
            EXPECT_EQ(At(shuffle), glm::vec3(0, 0, 0)) << shape.name;  // the origin, not a line
            EXPECT_EQ(At(next), glm::vec3(0, lower, 0)) << shape.name;
            EXPECT_EQ(Scale(details), 1) << shape.name;
            continue;
        }
        // In the side column the details and next buttons keep a fixed y while x and scale follow
        // the aspect ratio. For the shuffle button it is y that follows the ratio.
        EXPECT_NEAR(At(details).x, shape.buttons_x, 0.1) << shape.name;
        EXPECT_FLOAT_EQ(At(details).y, -1117) << shape.name;
        EXPECT_NEAR(Scale(details), shape.buttons_scale, 1e-3) << shape.name;
        EXPECT_NEAR(At(shuffle).y, shape.shuffle_y, 0.1) << shape.name;
        EXPECT_FLOAT_EQ(At(next).y, -1120) << shape.name;
    }
}

// Builds just the objects that the battle routines look for, moves the guide lines, and compares
// the resulting positions with worked-out numbers.
TEST_F(ScreenLayoutTest, BattleFormulasFollowTheBottomLine) {
    engine::GameObject& section = MakeWindow("Arena - Decision Section");
    // The test passes no pointer to these two children either, so their names and their place
    // under the section are what the routine has to go by.
    engine::GameObject& animal = engine::GameObject::CreateUI("Pick your animal", &section);
    engine::GameObject& move = engine::GameObject::CreateUI("Pick a move", &section);
    engine::GameObject& usernames = MakeWindow("Arena - Usernames");
    auto& arrows = usernames.AddComponent<ArenaUsernamesAnimation>();
    arrows.arrow_lower = &engine::GameObject::CreateUI("Arrow Lower", &usernames);
    arrows.shift_percent = 1;
    engine::GameObject& controller = engine::GameObject::Create("Battle - CONTROLLER");
    auto& battle = controller.AddComponent<BattleController>();
    auto& stage = controller.AddComponent<Battle3DController>();
    // The controllers are created here without a battle screen, so the static instances are
    // pointed at them by hand before the routines run.
    BattleController::Instance = &battle;
    Battle3DController::Instance = &stage;
    for (const char* name : {"Ally 0", "Ally 1", "Ally 2"}) {
        battle.allies.push_back(&engine::GameObject::CreateUI(name).AddComponent<Ally>());
    }
    battle.allies_are_dumped_into_battle_arena = true;
    engine::GameObject& stage_window = MakeWindow("Battle - 3D Elements");
    engine::GameObject& background = engine::GameObject::CreateUI("BackgroundCanvas", &stage_window);
    engine::GameObject& gradient = engine::GameObject::CreateUI("Gradient", &background);

    // No routine is called by name before the checks that follow, so this call must itself start
    // the pass that places everything.
    lines->OverwriteTopPositionAndMiddleHeight(100, -1);
    EXPECT_FLOAT_EQ(At(battle.allies[0]->gameObject()).y, -254.75f);
    // The second ally stands 17 units lower than the first.
    EXPECT_FLOAT_EQ(At(battle.allies[1]->gameObject()).y, -271.75f);
    EXPECT_FLOAT_EQ(At(animal).y, -190.75f);
    EXPECT_FLOAT_EQ(At(move).y, -745.75f);
    EXPECT_FLOAT_EQ(stage.shift_y_height, -0.2375f);
    // Works out as 7.005 * -50 - 660 = -1010.25.
    EXPECT_FLOAT_EQ(arrows.lower_end_y, (69.2f - 51.375f - 10.82f) * -50 - 660);
    // The arrow is moved to the new end position at once, not just given it as a later target.
    EXPECT_FLOAT_EQ(At(*arrows.arrow_lower).y, arrows.lower_end_y);

    struct Case {
        glm::vec2 canvas;
        float side;
    };
    // The gradient must be a square whose side is the longer edge of the canvas, so that it covers
    // the canvas in both directions: 1920 for the wide one, 2400 for the tall one.
    for (const Case& c : {Case{{1920, 1080}, 1920}, Case{{1080, 2400}, 2400}}) {
        background.rectTransform()->SetSizeDelta(c.canvas);
        lines->ReArrange("ReArrangeArenaBackground");
        EXPECT_EQ(gradient.rectTransform()->rect().width, c.side);
        EXPECT_EQ(gradient.rectTransform()->rect().height, c.side);
    }
    engine::Screen::SetResolution(1920, 1080);
    lines->ReArrange("ReArrange3DBattleCamHeight");
    // On a tablet the camera is not shifted. The value was -0.2375 from the phone pass above, so
    // the routine has to write the 0 and cannot just skip its work.
    EXPECT_EQ(stage.shift_y_height, 0);
}

// One routine of the pass is made to fail, and the test then checks that a window belonging to
// another routine was still placed.
TEST_F(ScreenLayoutTest, ARoutineThatFailsLeavesTheRestOfThePassRunning) {
    engine::GameObject& details = MakeWindow("Saved - View Details");
    MenuController::Instance = nullptr;  // the menu's routines cannot run without it
    // The second argument is the middle line's height above the bottom line, so that line lies at
    // 2.75 + 6.25 = 9 percent. The check below uses that 9.
    lines->OverwriteTopPositionAndMiddleHeight(46, 6.25f);
    EXPECT_FLOAT_EQ(At(details).y, (lines->PercentageToY(2.75f) + lines->PercentageToY(9)) / 2);
    const auto errors = hub->error_log->new_logs();
    // The failure is not swallowed: the log names the controller that was missing.
    EXPECT_TRUE(game.world().log().Contains(engine::LogLevel::Error, "error: MenuController is not bound"));
}

// Takes the real combining screen from phone to tablet and back, with world steps in place of
// calls to single routines.
TEST_F(ScreenLayoutTest, AResizeRelaysTheCombiningScreenAndFlipsItsLayout) {
    breed->EnterDadScreen();
    game.world().Step();
    // Stops here if the screen did not open, since the lines below dereference parts of it.
    ASSERT_EQ(breed->breeder_state, breeder_state_t::pick_a_dad);
    engine::GameObject& next = *WindowControl::Instance->GetWindow("Breed - Next");
    // The header is reached through its child, the animal's name, and it is the header that moves.
    engine::GameObject& header = *breed->animal_name->gameObject().parent();
    engine::GameObject& grid = *breed->breed_buttons_parent;
    // Remembered before the first resize, so the way back can be compared with the layout the
    // screen really had.
    const float phone_grid_y = At(grid).y;

    Resize(2048, 1536);
    EXPECT_FLOAT_EQ(At(next).x, -998);
    EXPECT_FLOAT_EQ(At(header).x, -998);
    EXPECT_EQ(At(grid), glm::vec3(-998, -709, 0));
    // The visible height of the list shrinks to 23/27 of 680, about 579.3.
    EXPECT_NEAR(breed->breed_buttons_mask->rectTransform()->rect().height, 23.0f / 27 * 680, 1e-3);  // a shorter window
    // Flipping to the tablet layout changes more than positions: the fade over the list goes off
    // and the name turns white. Both are checked again in reverse after the return to a phone
    // size.
    EXPECT_FALSE(breed->mask_fade_upper->gameObject().activeSelf());
    EXPECT_EQ(breed->animal_name->color, engine::Color::white());
    // Records which layout was applied last.
    EXPECT_TRUE(ScreenResolutionUtils::Instance->is_tablet_prev);

    // A size of no area (which the platform may report while a window collapses) leaves everything where it was.
    engine::GameObject::Create("probe").AddComponent<ResolutionProbe>().HandleResolutionChanged(0, 1536);
    EXPECT_FLOAT_EQ(At(next).x, -998);
    EXPECT_TRUE(game.world().log().Contains(engine::LogLevel::Warning, "Screen size 0 x 1536 ignored"));

    // Coming back must restore the position, the scale, the fade and the name colour, and not
    // merely move the buttons.
    Resize(1080, 2400);
    EXPECT_FLOAT_EQ(At(next).x, 0);
    EXPECT_FLOAT_EQ(At(header).x, 0);
    EXPECT_EQ(At(grid), glm::vec3(0, phone_grid_y, 0));
    EXPECT_EQ(Scale(grid), 1);
    EXPECT_TRUE(breed->mask_fade_upper->gameObject().activeSelf());
    EXPECT_NE(breed->animal_name->color, engine::Color::white());
    EXPECT_FALSE(ScreenResolutionUtils::Instance->is_tablet_prev);
}

}  // namespace
}  // namespace zorbel
