/*
 * Opens the simulator screen: after a delay it hides the menu, creates the windows the simulator
 * uses and starts its logic. DelayedGoToSimulatorScreen, registered by name, starts a routine that
 * ends in LaunchSimulator. The shared view and the logic are published through their Instance
 * references before the logic's Init, which comes last.
 */
#include "prototype/SimulatorControl.h"

#include "battle/BattleSharedView.h"
#include "core/MainController.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "prototype/SimulatorLogic.h"

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;

// Returns null in two cases: silently when there is no WindowControl, and with a logged error when
// the window is missing after the call to create it.
engine::GameObject* CreateWindow(const char* name, positioning placed) {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(name, placed);
    engine::GameObject* window = windows->GetWindow(name).get();
    if (window == nullptr) engine::Debug::LogError(std::string("the window \"") + name + "\" could not be made");
    return window;
}

}  // namespace

void SimulatorControl::Reflect(engine::TypeBuilder<SimulatorControl>& type) {
    type.Field("template_fighter_3d_instance", &SimulatorControl::template_fighter_3d_instance)
        .Method("DelayedGoToSimulatorScreen", &SimulatorControl::DelayedGoToSimulatorScreen);
}

void SimulatorControl::DelayedGoToSimulatorScreen(float delay) { StartRoutine(GotoSimulatorScreen(delay)); }

engine::Routine SimulatorControl::GotoSimulatorScreen(float delay) {
    // The routine is suspended here, so the menu is looked up after the wait, when it may have
    // changed.
    co_await engine::Wait(delay);
    if (MenuController* menu = MenuController::Instance.get()) {
        // The whole menu goes: its title and buttons would show through the floor.
        menu->FullyHideMenuElements();
    }
    LaunchSimulator();
}

void SimulatorControl::LaunchSimulator() {
    if (MainController* hub = MainController::Instance.get()) {
        if (engine::Image* gradient = hub->background_gradient_img.get()) gradient->gameObject().SetActive(false);
    }
    if (engine::GameObject* shared = CreateWindow(kSharedWindow, positioning::no_parent)) {
        BattleSharedView::Instance = shared->GetComponent<BattleSharedView>();
        if (BattleSharedView* view = BattleSharedView::Instance.get()) view->Init();
    }
    engine::GameObject* logic = CreateWindow(kLogicWindow, positioning::no_parent);
    SimulatorLogic::Instance = logic ? logic->GetComponent<SimulatorLogic>() : nullptr;
    SimulatorLogic* world = SimulatorLogic::Instance.get();
    // The window is created even when world is null; only the link to the counter text needs both.
    if (engine::GameObject* counters = CreateWindow(kCounterWindow, positioning::right_before_popup); counters && world) {
        engine::GameObject* fps = counters->Find("fps");
        world->fpsText = fps ? fps->GetComponent<engine::Text>() : nullptr;
    }
    if (world == nullptr) {
        engine::Debug::LogError(std::string("the window \"") + kLogicWindow + "\" has no SimulatorLogic");
        return;
    }
    // Runs after the shared view is set up and fpsText is assigned, so Init can rely on that
    // order.
    world->Init();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::SimulatorControl);
