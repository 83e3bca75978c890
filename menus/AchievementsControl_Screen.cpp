// The achievements screen: the display list in the scroll list's recycled cells.
#include "engine/animation/Animation.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/ScrollRegion.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/AchievementNib.h"
#include "menus/AchievementsControl.h"
#include "menus/MenuController.h"

namespace zorbel {

// An ordinary method in front of the coroutine: Reflect registers this one by name, and
// StartRoutine drives the waiting.
void AchievementsControl::DelayedGotoAchievementsScreen(float delay) { StartRoutine(GotoAchievementsScreen(delay)); }

// The singletons are looked up after the wait, not before it, so each reflects what exists when
// the screen opens. A missing menu or audio control only skips its own step, but without a
// WindowControl the routine ends.
engine::Routine AchievementsControl::GotoAchievementsScreen(float delay) {
    co_await engine::Wait(delay);
    if (auto* menu = MenuController::Instance.get()) {
        menu->EnterFullScreen(TranslatedAchieves("ACHIEVEMENTS"));
        menu->ShowMoreStuffMenuButton(MenuController::menu_button_icon::home,
                                      MenuController::menu_button_text_col_t::achievements_orange, [] {
                                          // The lambda captures nothing and asks for the instance
                                          // when the button is pressed, so it cannot hold on to a
                                          // control that has since been destroyed.
                                          if (auto* achievements = Instance.get()) achievements->ExitAchievementsScreen();
                                      });
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("achieves_appear", 1, 1, 0);
    auto* windows = WindowControl::Instance.get();
    if (windows == nullptr) co_return;
    // The window has to exist before GetWindow below can find the ScrollRegion inside it.
    windows->CreateWindow(center_window, WindowControl::window_positioning::right_before_popup);
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(90.9f, 6.25f);
        lines->ReArrange("ReArrangeAchievementsScreen");
    }
    engine::GameObject* window = windows->GetWindow(center_window).get();
    // Kept in a member because ExitAchievementsScreen needs the same region to take the cells
    // down. If the window or the region is missing it is null, and both methods skip the list.
    scroll_region = window ? engine::Ref<ScrollRegion>(window->GetComponentInChildren<ScrollRegion>()) : nullptr;
    if (!scroll_region) co_return;
    scroll_region->CreateDynamicNibs();
    // Headers and blanks take a row like the achievements do, so the whole list is counted: 60
    // entries give a limit of 56.
    scroll_region->SetMaxScrollSimple(static_cast<int32_t>(achievements.size()) - 4);
    scroll_region->Initialize();
    scroll_region->set_scroll_enabled(true);
}

void AchievementsControl::ExitAchievementsScreen() {
    // The cells are destroyed while their window still stands, and the reference is dropped before
    // DestroyWindow. The test also covers leaving before the opening routine has found a region.
    if (scroll_region) {
        scroll_region->DestroyDynamicNibs();
        scroll_region->DisableScroll();
    }
    scroll_region = nullptr;
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(center_window);
    // A badge stays until the screen is left after its cell was drawn.
    for (const auto& entry : achievements) {
        auto* achievement = dynamic_cast<Achievement*>(entry.get());
        // Both flags are needed: an achievement whose cell was never scrolled into view keeps its
        // "NEW!" badge for the next visit, while one that was drawn loses it now.
        if (achievement && achievement->show_sparkler && achievement->viewed) {
            achievement->show_sparkler = false;
            achievement->viewed = false;
        }
    }
    if (auto* menu = MenuController::Instance.get()) menu->LeaveScreenForMenu(1);
}

// The screen's window and its cell, and the notification over the result.
ZORBEL_ASSET_CONTRACT(Achievements) {
    contract.Asset("Assets/SFX_loadable/achieves_appear.mp3");
    // Reads the control through its instance, so the contract can only be evaluated once the
    // AchievementsControl exists.
    const AchievementsControl& control = *AchievementsControl::Instance;
    contract.Reference("AchievementsControl.achievement_nib_anm", control.achievement_nib_anm);
    contract.Reference("AchievementsControl.text_achievement_nib", control.text_achievement_nib);
    contract.Reference("AchievementsControl.achievevement_nib_bg", control.achievevement_nib_bg);
    contract.Reference("AchievementsControl.achieve_bg_locked", control.achieve_bg_locked);
    contract.Reference("AchievementsControl.achieve_bg_unlocked", control.achieve_bg_unlocked);
    // The notification is known only through its animation, so an unset reference yields null here
    // and is not dereferenced.
    engine::GameObject* notification = control.achievement_nib_anm ? &control.achievement_nib_anm->gameObject() : nullptr;
    contract.Object("the achievement notification", notification, {.clips = {"Achievement Notification"}});
    // Path of the cell inside the window, shared by the entries below. These paths must match the
    // scene's object names exactly, so renaming an object there means changing it here too.
    const std::string cell = "Templates/Achievement Cell";
    contract.Window(AchievementsControl::center_window, {.children = {{"BG", "ScrollRegion"},
                                                 {"BG/Scroll Mask", "Mask"},
                                                 {cell, "AchievementNib"},
                                                 {cell, "NibGeneric"},
                                                 {cell, "Animation"},
                                                 {cell + "/achievement/NEW/bg", "Image"},
                                                 {cell + "/achievement/NEW/Text", "Text"},
                                                 {cell + "/achievement/sparkler", "Image"},
                                                 {cell + "/spacer/bar/mask/foreground", ""},
                                                 {cell + "/spacer/reward/Text", "Text"}}});
}

}  // namespace zorbel
