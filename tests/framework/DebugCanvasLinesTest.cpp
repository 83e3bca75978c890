// The layout guide lines: percentages, conversions, placements and the
// re-arranging pass.
#include "framework/DebugCanvasLines.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/WindowControl.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string_view>

namespace zorbel {
namespace {

// Members are built in this order and destroyed in reverse: the folder has to exist before the
// world that uses its path, and the world before the objects created in it.
class DebugCanvasLinesTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::TestWorldOptions(folder.path())};
    engine::GameObject& canvas = engine::GameObject::CreateUI("Canvas");
    DebugCanvasLines& lines = engine::GameObject::Create("Hub").AddComponent<DebugCanvasLines>();
    engine::GameObject& window = engine::GameObject::CreateUI("Window", &canvas);

    void SetUp() override {
        // At a height of 2400 one percent is 24 units and 50 percent is the middle, y = 0. The
        // expected positions below rest on this.
        canvas.rectTransform()->SetSizeDelta({1080, 2400});
        lines.canvas = canvas.rectTransform();
    }
    float Y() const { return window.rectTransform()->anchoredPosition().y; }
};

TEST_F(DebugCanvasLinesTest, WorkedExampleOnACanvas2400High) {
    lines.Init();
    // The bottom line is the strip's 1 percent plus a fixed 1.75.
    EXPECT_FLOAT_EQ(lines.screenPercentageBottom, 2.75f);
    // (2.75 - 50) * 24 = -1134.
    EXPECT_FLOAT_EQ(lines.PercentageToY(lines.screenPercentageBottom), -1134);
    lines.OverwriteTopPositionAndMiddleHeight(46, 4.5f);
    // The second argument is a height above the bottom line, not a position: 2.75 + 4.5 = 7.25.
    EXPECT_FLOAT_EQ(lines.screenPercentageMiddle, 7.25f);
    EXPECT_FLOAT_EQ(lines.PercentageToY(lines.screenPercentageMiddle), -1026);
    EXPECT_FLOAT_EQ(lines.PercentageToY(lines.screenPercentageTop), -96);
    lines.CenterBetweenBottomAndMiddle(window);
    // Halfway between the lines at -1134 and -1026; the next check takes the middle of -1026 and
    // -96 in the same way.
    EXPECT_FLOAT_EQ(Y(), -1080);
    lines.CenterBetweenMiddleAndTop(window);
    EXPECT_FLOAT_EQ(Y(), -561);
    lines.StickToTop(window);
    EXPECT_FLOAT_EQ(Y(), -96);
    EXPECT_FLOAT_EQ(lines.PercentageToY(50), 0);

    lines.OverwriteTopPositionAndMiddleHeight(100, -1);
    // A height of -1 puts the middle line halfway between bottom and top: (2.75 + 100) / 2 =
    // 51.375.
    EXPECT_FLOAT_EQ(lines.screenPercentageMiddle, 51.375f);
    // A middle height keeps its distance from the bottom line when the strip changes.
    lines.OverwriteTopPositionAndMiddleHeight(45, 6.25f);
    lines.OverwriteBottomPosition(15);
    // 15 + 1.75 = 16.75, and the middle line follows at 16.75 + 6.25 = 23. The top line is a
    // position of its own and stays at 45.
    EXPECT_FLOAT_EQ(lines.screenPercentageBottom, 16.75f);
    EXPECT_FLOAT_EQ(lines.screenPercentageMiddle, 23);
    EXPECT_FLOAT_EQ(lines.screenPercentageTop, 45);
}

TEST_F(DebugCanvasLinesTest, CornersFollowTheCanvasEdge) {
    canvas.rectTransform()->SetAnchoredPosition({540, 0});
    canvas.transform().SetLocalScale({0.5f, 0.5f, 1});
    lines.Init();
    lines.StickToBottomRight(window);
    // The expected x equals the canvas's 540 divided by its scale of 0.5. The y is the same -1134
    // as on an unscaled canvas.
    EXPECT_EQ(window.rectTransform()->anchoredPosition(), glm::vec2(1080, -1134));
    lines.StickToBottomLeft(window);
    EXPECT_EQ(window.rectTransform()->anchoredPosition(), glm::vec2(-1080, -1134));
}

TEST_F(DebugCanvasLinesTest, PassRunsTheRoutinesInOrderAndGoesOnPastAFailure) {
    std::vector<std::string> ran;
    // Registered in another order than the one expected below, so the pass cannot simply follow
    // the order of registration.
    for (const char* name : {"ReArrangeInfoBar", "ReArrangePopup", "ReArrangeBreederButtons", "ReArrangeMenuBottom"}) {
        lines.SetReArranger(name, [&ran, name] { ran.push_back(name); });
    }
    lines.OverwriteTopPositionAndMiddleHeight(47.5f, 6);
    EXPECT_TRUE(ran.empty());  // before the window registry: the lines move, nothing is placed
    EXPECT_FLOAT_EQ(lines.screenPercentageTop, 47.5f);

    // The pass runs only once a window registry exists, so the same call as above now reaches the
    // routines.
    WindowControl::Instance = &lines.gameObject().AddComponent<WindowControl>();
    lines.OverwriteTopPositionAndMiddleHeight(47.5f, 6);
    EXPECT_EQ(ran, (std::vector<std::string>{"ReArrangeMenuBottom", "ReArrangePopup", "ReArrangeBreederButtons",
                                             "ReArrangeInfoBar"}));
    ran.clear();
    // Registering a name again replaces its routine. This one throws in the middle of the pass,
    // after the popup and before the info bar.
    lines.SetReArranger("ReArrangeBreederButtons", [] { throw std::runtime_error("no grid"); });
    lines.OverwriteBottomPosition(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"ReArrangeMenuBottom", "ReArrangePopup", "ReArrangeInfoBar"}));
    // The exception is caught and its text logged as an error, and the routines after it still
    // run.
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "error: no grid"));
    EXPECT_FLOAT_EQ(lines.screenPercentageBottom, 2.75f);
}

// No screen is created here, so the registrations have to exist without one. The spans give the
// two name arrays one type, whatever their lengths, so that a single loop can go through both.
TEST_F(DebugCanvasLinesTest, EveryRoutineRunByNameIsRegisteredByItsScreen) {
    // Routines are found by name alone: one its screen never registered would be skipped without a word.
    for (const auto& names : {std::span<const std::string_view>(DebugCanvasLines::kReArrangeOrder),
                              std::span<const std::string_view>(DebugCanvasLines::kSingleRoutines)}) {
        for (std::string_view name : names) EXPECT_TRUE(lines.HasReArranger(name)) << name;
    }
}

TEST_F(DebugCanvasLinesTest, BottomStripTextAndHiddenMarkerBars) {
    lines.text_percent = &engine::GameObject::CreateUI("Percent", &canvas).AddComponent<engine::Text>();
    lines.OverwriteBottomPosition(1);
    // The strip's own percentage and the fixed 1.75 are shown apart; their sum, 2.75, is where the
    // bottom line lies.
    EXPECT_EQ(lines.text_percent->text(), "1% (+1.75%)");
    engine::GameObject& bar = engine::GameObject::CreateUI("Top bar", &canvas);
    lines.lineTop = bar.rectTransform();
    // The bar is hidden by the component's work during a step, not at the moment it is assigned.
    world.Step();
    EXPECT_FALSE(bar.activeSelf());
}

}  // namespace
}  // namespace zorbel
