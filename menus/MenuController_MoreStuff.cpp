// The More Stuff screen: four wide buttons under the header (the maker's
// other apps, transfer, the shiny animals, the community) and the shared
// back button.
#include "engine/animation/Animation.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/LinkOpener.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuButton.h"
#include "menus/MenuController.h"

#include <array>

namespace zorbel {
namespace {

// Opening the screen waits, hides the menu behind it, creates the window, then colours and labels
// its buttons from one table before they fold in one by one. Leaving runs the same cascade with
// the hide clip while the way back to the menu is already counting down. The buttons are looked up
// by name on each use rather than kept, so a missing window or button is skipped.
constexpr float kMoreStuffTopLine = 90.9f;
constexpr float kMoreStuffMiddleHeight = 6.25f;
constexpr float kMoreStuffCascadeStep = 0.1f;
// Must outlast the hide cascade: with four buttons the last clip starts 3 x 0.1 = 0.3 s after the
// press, which leaves it 1.2 s to play.
constexpr float kMoreStuffExitDelay = 1.5f;

struct MoreStuffLook {
    const char* button;
    // A pointer to a field of the scheme, not a colour, so the static table can be read against
    // whichever scheme is current when the screen opens.
    engine::Color ColorSchemeTemplate::*icon;
    engine::Color ColorSchemeTemplate::*icon_bg;
    const char* label;
    // Chosen per row because the shiny label goes through its own translation function. It is
    // called at each opening, not when the table is built.
    std::string (*translate)(const std::string&);
    engine::Color ColorSchemeTemplate::*label_colour;
};

// The buttons in cascade order, with their look.
const std::array<MoreStuffLook, 4> kMoreStuffButtons{{
    {"Menu Button - More apps", &ColorSchemeTemplate::button_blue_icon_inner,
     &ColorSchemeTemplate::button_blue_icon_outer, "MORE APPS BY CREATOR", &Translated,
     &ColorSchemeTemplate::button_blue_text},
    {"Menu Button - Transfer", &ColorSchemeTemplate::button_green_icon_inner,
     &ColorSchemeTemplate::button_green_icon_outer, "TRANSFER / BACK UP", &Translated,
     &ColorSchemeTemplate::button_green_text},
    {"Menu Button - Shiny", &ColorSchemeTemplate::button_grey_icon_inner, &ColorSchemeTemplate::button_grey_icon_outer,
     "GOLDEN/DIAMOND/IRIDESCENT", &TranslatedShiny, &ColorSchemeTemplate::button_grey_text},
    {"Menu Button - Community", &ColorSchemeTemplate::button_grey_icon_inner,
     &ColorSchemeTemplate::button_grey_icon_outer, "COMMUNITY", &Translated, &ColorSchemeTemplate::button_grey_text},
}};

// Null when the window is not open or has no such child; MoreStuffButton accepts that null, so
// callers need no check of their own.
engine::GameObject* ButtonsParent() {
    auto* windows = WindowControl::Instance.get();
    engine::GameObject* window = windows ? windows->GetWindow(MenuController::more_stuff_window).get() : nullptr;
    return window ? window->Find("buttons_parent") : nullptr;
}

MenuButton* MoreStuffButton(engine::GameObject* parent, const char* name) {
    engine::GameObject* object = parent ? parent->Find(name) : nullptr;
    return object ? object->GetComponent<MenuButton>() : nullptr;
}

}  // namespace

void MenuController::ShowMoreStuffScreen(float delay) { StartRoutine(DelayedShowMoreStuff(delay)); }

// The order matters: the window must exist before its buttons can be found, and they get their
// look before the cascade is started.
engine::Routine MenuController::DelayedShowMoreStuff(float delay) {
    co_await engine::Wait(delay);
    EnterFullScreen(Translated("MORE STUFF"));
    ShowMoreStuffMenuButton(menu_button_icon::home, menu_button_text_col_t::default_blue,
                            [this] { ExitMoreStuffScreen(); });
    if (auto* windows = WindowControl::Instance.get()) {
        windows->CreateWindow(more_stuff_window, WindowControl::window_positioning::right_before_popup);
    }
    // The scheme is held by reference, so keep waits out of the lines that use it: the current
    // scheme could change during one.
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    engine::GameObject* parent = ButtonsParent();
    for (const MoreStuffLook& look : kMoreStuffButtons) {
        MenuButton* button = MoreStuffButton(parent, look.button);
        if (!button) continue;
        if (button->bg) button->bg->color = scheme.menu_button_col;
        if (button->icon) button->icon->color = scheme.*look.icon;
        if (button->icon_bg) button->icon_bg->color = scheme.*look.icon_bg;
        if (button->text) {
            button->text->SetText(look.translate(look.label));
            button->text->color = scheme.*look.label_colour;
        }
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(kMoreStuffTopLine, kMoreStuffMiddleHeight);
        lines->ReArrange("ReArrangeMoreStuff");
    }
    StartRoutine(CascadeMoreStuffButtons("Menu Button - show"));
}

// The name is taken by value because the routine outlives the call that started it; a reference to
// the caller's temporary string would dangle after the first wait.
engine::Routine MenuController::CascadeMoreStuffButtons(std::string animation) {
    engine::GameObject* parent = ButtonsParent();
    std::vector<engine::Ref<MenuButton>> buttons;
    for (const MoreStuffLook& look : kMoreStuffButtons) {
        MenuButton* button = MoreStuffButton(parent, look.button);
        if (!button) continue;
        buttons.emplace_back(button);
        // Every button is stopped before the first wait, so a show clip still running does not
        // play on until that button's turn to hide.
        if (auto* clips = button->GetComponent<engine::Animation>()) clips->Stop();
        // The show clip fades the buttons in from nothing.
        if (animation == "Menu Button - show") {
            if (auto* group = button->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
        }
    }
    // Counts only the buttons found, so a missing one leaves no gap: four start at 0, 0.1, 0.2 and
    // 0.3 s.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) co_await engine::Wait(kMoreStuffCascadeStep);
        // The screen may have gone meanwhile (its window with it).
        if (buttons[i]) buttons[i]->PlayAnimation(animation);
    }
}

void MenuController::HideMoreStuffScreen() { StartRoutine(CascadeMoreStuffButtons("Menu Button - hide")); }

// The hide cascade is started, not awaited, so the buttons fold away while the return delay runs.
void MenuController::ExitMoreStuffScreen() {
    HideMoreStuffScreen();
    // With the back button and the header; the return destroys the window once the buttons have folded away.
    LeaveScreenForMenu(kMoreStuffExitDelay);
}

void MenuController::PressMoreAppsByCreator() {
    // Every platform other than iPhone gets the Android page.
    const bool apple = engine::Application::platform() == engine::PlatformKind::IPhone;
    LinkOpener::OpenAllowed(engine::PackSettings::Current().GetString(apple ? "apple_store_developer_page"
                                                                            : "android_store_developer_page"));
}

void MenuController::PressTransfer() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(Translated("TRANSFER / BACK UP"), TranslatedArena("Not available yet"),
                              PopupController::popup_color::blue, nullptr, "OKAY");
    }
}

// Does nothing until an age answer is stored, and nothing for an answer other than the two below.
void MenuController::PressCommunity() {
    engine::KeyValueStore& prefs = engine::World::Current().prefs();
    if (!prefs.HasKey("age_gate")) return;
    const std::string answer = prefs.GetString("age_gate", "");
    if (answer == "is_child") {
        if (auto* popups = PopupController::Instance.get()) {
            std::string body =
                Translated("You cannot access the Community, since you specified that you are not <b>13 or older</b>!");
            // Runs after translation, so each translation must keep the digits 13 for the stored
            // age to replace: with 16 stored, the text reads "16 or older".
            engine::ReplaceAll(body, "13", std::to_string(prefs.GetInt("age_gate_min_age", 0)));
            popups->ShowPopupOkay("Error", body, PopupController::popup_color::lt_grey, nullptr, "OKAY");
        }
    } else if (answer == "is_adult") {
        LinkOpener::OpenAllowed(engine::PackSettings::Current().GetString("community_page"));
    }
}

}  // namespace zorbel
