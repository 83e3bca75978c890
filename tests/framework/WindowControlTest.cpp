// The window registry: placements, re-creation and windows destroyed from
// outside, and button-call texts reaching the controllers.
#include "framework/WindowControl.h"

#include "engine/scene/GameObject.h"
#include "framework/PopupController.h"
#include "framework/WindowTemplate.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;

// Each test starts its own GameWorld and drives the WindowControl singleton by window name: it
// creates a window with a placement, fetches it with GetWindow, and checks its parent, its sibling
// order or whether it is alive. The last test comes in from the other side, sending call texts
// through a window's WindowTemplate and reading their effect on the popup and on quick_fn_lookup.
// StartUp runs before the singleton is read, so the tests use the registry only after SetUp.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use
        // `windows` without checking it again.
        ASSERT_TRUE(game.StartUp());
        windows = WindowControl::Instance.get();
        ASSERT_NE(windows, nullptr);
    }

    // For windows that must be alive at this point: the result is a reference, so a missing window
    // cannot be handed back as null. Tests that expect a dead window call GetWindow themselves.
    engine::GameObject& Window(const char* name) {
        engine::GameObject* window = windows->GetWindow(name).get();
        EXPECT_NE(window, nullptr) << name;
        return *window;
    }

    testing::GameWorld game;
    // Borrowed from the singleton, not owned; null until SetUp has run.
    WindowControl* windows = nullptr;
};

TEST_F(WindowTest, Placements) {
    windows->CreateWindow("More Stuff - Center", positioning::right_before_popup);
    windows->CreateWindow("Startup - Update Available", positioning::right_before_popup);
    engine::GameObject& earlier = Window("More Stuff - Center");
    engine::GameObject& later = Window("Startup - Update Available");
    // Sibling indices compare only under one parent, so the parents are asserted first.
    ASSERT_EQ(earlier.parent(), windows->canvas.get());
    ASSERT_EQ(later.parent(), windows->canvas.get());
    // Both draw under the popup, the later one over the earlier one.
    EXPECT_EQ(later.GetSiblingIndex(), earlier.GetSiblingIndex() + 1);
    // Together the two index checks pin three neighbours: with the earlier window at 4, the later
    // one must be at 5 and the popup at 6.
    EXPECT_EQ(windows->popup_obj->GetSiblingIndex(), later.GetSiblingIndex() + 1);

    windows->CreateWindow("Popup - Updates", positioning::within_popup);
    EXPECT_EQ(Window("Popup - Updates").parent(), windows->popup_folder.get());
    // The name has to be freed before the next placement is tried, since creating a window that is
    // still alive changes nothing.
    windows->DestroyWindow("Popup - Updates");
    windows->CreateWindow("Popup - Updates", positioning::within_animal_graphics);
    EXPECT_EQ(Window("Popup - Updates").parent(), windows->animal_graphics_obj.get());
    windows->DestroyWindow("Popup - Updates");
    windows->CreateWindow("Popup - Updates", positioning::no_parent);
    EXPECT_EQ(Window("Popup - Updates").parent(), nullptr);
}

TEST_F(WindowTest, ALiveWindowIsLeftAsItIs) {
    windows->CreateWindow("Popup - Updates", positioning::within_popup);
    engine::Ref<engine::GameObject> first = windows->GetWindow("Popup - Updates");
    // A different placement is asked for on purpose: had the call done anything, the parent would
    // show it.
    windows->CreateWindow("Popup - Updates", positioning::right_before_popup);
    EXPECT_EQ(windows->GetWindow("Popup - Updates"), first);
    EXPECT_EQ(first->parent(), windows->popup_folder.get());
}

TEST_F(WindowTest, AWindowDestroyedFromOutsideIsMadeAfresh) {
    windows->CreateWindow("Popup - Updates", positioning::within_popup);
    engine::Ref<engine::GameObject> first = windows->GetWindow("Popup - Updates");
    // This goes past DestroyWindow, so the registry is not told that its window is gone.
    engine::Destroy(*first);
    // Still registered, and reported dead.
    EXPECT_FALSE(windows->GetWindow("Popup - Updates").alive());
    windows->CreateWindow("Popup - Updates", positioning::within_popup);
    engine::Ref<engine::GameObject> second = windows->GetWindow("Popup - Updates");
    EXPECT_TRUE(second.alive());
    EXPECT_FALSE(second == first);
}

TEST_F(WindowTest, UnknownNames) {
    windows->DestroyWindow("Battle - projectiles");  // never created: nothing happens
    EXPECT_FALSE(windows->GetWindow("Battle - projectiles").alive());

    windows->CreateWindow("Saved - Nowhere", positioning::right_before_popup);
    EXPECT_TRUE(testing::GameWorld::ErrorLogged("ERROR - CANNOT LOCATE WINDOW TEMPLATE (Saved - Nowhere)"));
    // A missing template logs an error but still registers a bare, childless object, which can be
    // destroyed by name like any other.
    engine::Ref<engine::GameObject> empty = windows->GetWindow("Saved - Nowhere");
    ASSERT_TRUE(empty.alive());
    EXPECT_EQ(empty->childCount(), 0);
    windows->DestroyWindow("Saved - Nowhere");
    EXPECT_FALSE(empty.alive());
}

TEST_F(WindowTest, ButtonCallTextsReachTheControllers) {
    windows->CreateWindow("Startup - Update Available", positioning::right_before_popup);
    auto* caller = Window("Startup - Update Available").GetComponent<WindowTemplate>();
    ASSERT_NE(caller, nullptr);
    auto* popups = PopupController::Instance.get();

    caller->TriggerFunction("MainController.ShowRestartGamePopup()");
    EXPECT_EQ(popups->curr_popup, PopupController::popup::okay);
    caller->TriggerFunction("PopupController.HidePopupSimple()");
    EXPECT_EQ(popups->curr_popup, PopupController::popup::none);

    // Only the closing "()" is missing here. The popup was hidden just before, so finding it still
    // at none shows that the text was refused and not run.
    caller->TriggerFunction("MainController.ShowRestartGamePopup");
    EXPECT_TRUE(testing::GameWorld::ErrorLogged("ERROR: BAD FUNCTION FORM"));
    EXPECT_EQ(popups->curr_popup, PopupController::popup::none);

    // No battle runs: the battle controller is not reached, nor remembered.
    caller->TriggerFunction("BattleController.PressMove(1)");
    EXPECT_EQ(windows->quick_fn_lookup.count("BattleController"), 0u);
    caller->TriggerFunction("AudioControl.Init()");  // not one of the callable controllers
    EXPECT_EQ(windows->quick_fn_lookup.count("AudioControl"), 0u);
    // The contrast to the two zero counts: a controller that was reached is remembered under its
    // name.
    EXPECT_EQ(windows->quick_fn_lookup.count("MainController"), 1u);
}

}  // namespace
}  // namespace zorbel
