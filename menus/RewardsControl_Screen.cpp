// The rewards screen: its way in from the menu, its windows, and the way back.
#include "menus/RewardsControl.h"

#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/AchievementsControl.h"
#include "menus/MenuController.h"

namespace zorbel {

void RewardsControl::DelayedGotoRewardsScreen(float delay) { StartRoutine(GotoRewardsScreen(delay)); }

// The menu is looked up after the wait, so a controller that has gone by then ends the routine
// with nothing shown. The callback captures this component by raw pointer, so the component must
// still exist when the menu calls it.
engine::Routine RewardsControl::GotoRewardsScreen(float delay) {
    co_await engine::Wait(delay);
    if (auto* menu = MenuController::Instance.get()) {
        menu->EnterScreenNeedingName(Translated("UNLOCKS"), MenuController::username_creation_context_t::rewards,
                                     [this] { ShowMainRewardsScreen(); });
    }
}

void RewardsControl::ShowMainRewardsScreen() {
    if (auto* menu = MenuController::Instance.get()) {
        // Pressing home leads to ExitRewardsScreen, the counterpart of this method.
        menu->ShowMoreStuffMenuButton(MenuController::menu_button_icon::home, MenuController::menu_button_text_col_t::legacy_yellow,
                                      [this] { ExitRewardsScreen(); });
    }
    if (auto* windows = WindowControl::Instance.get()) {
        windows->CreateWindow(main_window, WindowControl::window_positioning::right_before_popup);
        windows->CreateWindow(bottom_right_window, WindowControl::window_positioning::right_before_popup);
    }
    // A hard tier completed before this visit pays its token now, without a popup.
    if (engine::World::Current().prefs().GetInt(TierOf(Achievement::difficulty_tier::hard).reward->flag, 0) != 1) {
        if (auto* achievements = AchievementsControl::Instance.get()) achievements->CheckHardAchievementsComplete(false);
    }
    RedrawTokenCount();
    RedrawRewardAnimalButtons();
    DrawTokenSources();
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeRewards");
    }
}

// Undoes what ShowMainRewardsScreen put up: both windows and the menu button. It does not lead
// back to the menu by itself; ExitRewardsScreen adds that.
void RewardsControl::DestroyRewardsScreen() {
    if (auto* windows = WindowControl::Instance.get()) {
        windows->DestroyWindow(main_window);
        windows->DestroyWindow(bottom_right_window);
    }
    if (auto* menu = MenuController::Instance.get()) {
        menu->HideMoreStuffMenuButton();
        menu->PlayHeaderDisappear();
    }
}

// The screen is taken down first, then the gradient is aimed at the menu's, and last the return is
// scheduled with a delay of 1.
void RewardsControl::ExitRewardsScreen() {
    DestroyRewardsScreen();
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    if (auto* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(1);
}

}  // namespace zorbel
