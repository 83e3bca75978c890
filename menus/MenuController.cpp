#include "menus/MenuController.h"

#include "content/VideoDriverNew.h"
#include "core/MainController.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/GradientController.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"

namespace zorbel {

void MenuController::Init() {}

void MenuController::ShowMenu(bool first_playthrough_menu) {
    auto* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    windows->CreateWindow(menu_window, WindowControl::window_positioning::right_before_popup);
    menu_open = true;
    engine::GameObject* window = windows->GetWindow(menu_window).get();
    if (window == nullptr) return;
    if (engine::GameObject* title = window->Find("Title")) {
        if (auto* text = title->GetComponent<engine::Text>()) {
            const char* english = first_playthrough_menu ? "WELCOME TO ZORBEL" : "MAIN MENU";
            text->SetText(Translated(english));
        }
    }
    // The first-run form offers Begin alone; it leads where Create does.
    if (engine::GameObject* buttons = window->Find("Buttons")) buttons->SetActive(!first_playthrough_menu);
    if (engine::GameObject* begin = window->Find("BEGIN")) begin->SetActive(first_playthrough_menu);
    if (auto* translations = TranslationControl::Instance.get()) translations->TranslateMenuElements();
    if (auto* videos = VideoDriverNew::Instance.get()) videos->PlayMenuClips();
}

void MenuController::FullyHideMenuElements() {
    for (const auto* part : {&menu_bottom, &menu_time_and_cogs, &menu_top}) {
        if (engine::GameObject* shown = part->get()) shown->SetActive(false);
    }
    HideMenuCenter();
}

void MenuController::HideMenuCenter() {
    // The stand-in menu is one window, all centre, and has no video yet.
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(menu_window);
    menu_open = false;
    if (auto* videos = VideoDriverNew::Instance.get()) videos->StopMenuVideo();
}

namespace {

// "Music: ENABLED" in the game blue, or "DISABLED" in grey.
void RedrawSwitch(const engine::Ref<engine::Text>& label, const char* name, const char* key) {
    if (!label) return;
    const bool disabled = engine::PlayerPrefs::GetInt(key, 0) == 1;
    const auto* popups = PopupController::Instance.get();
    const std::string blue = popups ? engine::ToHtmlStringRGB(popups->col_game_blue) : "3399F2";
    label->SetText(Translated(name) + ": <color=#" + (disabled ? std::string("999999") : blue) + ">" +
                   Translated(disabled ? "DISABLED" : "ENABLED") + "</color>");
}

// Flips a 0/1 switch of the store and gives back the new state.
bool Toggle(const char* key) {
    const bool now_disabled = engine::PlayerPrefs::GetInt(key, 0) != 1;
    engine::PlayerPrefs::SetInt(key, now_disabled ? 1 : 0);
    return now_disabled;
}

void PlayPopupSound() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
}

}  // namespace

void MenuController::RedrawMusicButton() { RedrawSwitch(settings_music_label, "Music", "music_disabled"); }
void MenuController::RedrawSFXButton() { RedrawSwitch(settings_sfx_label, "SFX", "sfx_disabled"); }

void MenuController::PressEnableDisableMusic() {
    const bool muted = Toggle("music_disabled");
    if (auto* audio = AudioControl::Instance.get(); audio && audio->music_source) audio->music_source->mute = muted;
    RedrawMusicButton();
}

void MenuController::PressEnableDisableSFX() {
    const bool muted = Toggle("sfx_disabled");
    if (auto* audio = AudioControl::Instance.get(); audio && audio->merge_source) audio->merge_source->mute = muted;
    RedrawSFXButton();
}

void MenuController::PressSettingsCog() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupSettings();
}

void MenuController::PressVideos() {
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) popups->ShowVideosPopup();
}

void MenuController::PressDebugMode() {
    auto* popups = PopupController::Instance.get();
    if (!popups) return;
    if (engine::PlayerPrefs::GetInt("debug_enabled", 0) == 1) {
        popups->ShowPopupDebug();
        return;
    }
    popups->checking_for_debug_taps = true;
    popups->ShowPopupOkay("Error", "Debug Mode Unavailable", PopupController::popup_color::lt_grey,
                          [popups] { popups->CheckDebugTapCount(); }, "OKAY");
}
void MenuController::RedrawLanguageButton() {}
void MenuController::RedrawShowErrorLog() {}

void MenuController::PressCreateCreatures() {
    // A second tap during the hand-over must not start the screen twice.
    if (!menu_open) return;
    menu_open = false;
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientDad(1);
    if (auto* hub = MainController::Instance.get()) hub->GoToDadScreen(1.1f);
}

void MenuController::DelayedReturnToMenu(float delay) {
    StartRoutine([](MenuController* menu, float wait) -> engine::Routine {
        co_await engine::Wait(wait);
        if (auto* hub = MainController::Instance.get()) hub->HideBreedButtonsAndClearSavedAnimals();
        if (auto* arena = ArenaControl::Instance.get()) {
            arena->DestroyRemainingBattleElements();
            arena->HideFighterSelectEntirely();
        }
        menu->ShowMenu(false);
    }(this, delay));
}

// The button's icon and colour come with the menu's screens; until then it shows and runs its action.
void MenuController::ShowMoreStuffMenuButton(menu_button_icon, menu_button_text_col_t, std::function<void()> on_back_pressed) {
    on_more_stuff_back_pressed = std::move(on_back_pressed);
    if (engine::GameObject* button = generic_back_to_menu_button.get()) button->SetActive(true);
}

void MenuController::HideMoreStuffMenuButton() {
    if (engine::GameObject* button = generic_back_to_menu_button.get()) button->SetActive(false);
}

void MenuController::PressExitMoreStuff() {
    if (on_more_stuff_back_pressed) on_more_stuff_back_pressed();
}

void MenuController::RedrawCountdownText() {}

void MenuController::RecolorSortAndSearchButtons() {}
void MenuController::RecolorViewDetailsButton() {}
void MenuController::RecolorMenuElementsOnVideoChanged(const engine::Color&, const engine::Color&) {}

ZORBEL_ASSET_CONTRACT(MainMenu) {
    contract.Window(MenuController::menu_window, {.children = {{"Title", "Text"}, {"Buttons", ""}, {"BEGIN", "Button"}}});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MenuController);
ZORBEL_CALLABLE_CONTROLLER(zorbel::MenuController);
