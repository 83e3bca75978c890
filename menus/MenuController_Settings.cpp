// The lines of the settings popup: the music, sound-effect and error-log
// switches (stored, and in force at once), the language, the debug entry
// with its hidden unlock, and the terms and privacy buttons.
#include "core/MainController.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "framework/AudioControl.h"
#include "framework/LinkOpener.h"
#include "framework/PopupController.h"
#include "framework/SavePrefs.h"
#include "framework/SettingsLabels.h"
#include "framework/TranslationControl.h"
#include "menus/MenuController.h"
#include "services/AdvertControl.h"

#include <array>
#include <string_view>
#include <utility>

namespace zorbel {
namespace {

// Each language's name in its own words, by the stored "lang".
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLanguageNames{{
    {"indonesian", "INDONESIA"},
    {"portuguese", "PORTUGUÊS"},
    {"vietnamese", "TIẾNG VIỆT"},
    {"spanish", "ESPAÑOL"},
    {"french", "FRANÇAIS"},
    {"italian", "ITALIANO"},
    {"hindi", "हिंदी"},
}};

std::string GameBlue() {
    const auto* popups = PopupController::Instance.get();
    return popups ? engine::ToHtmlStringRGB(popups->col_game_blue) : "FFFFFF";
}

std::string Coloured(const std::string& hex, const std::string& text) {
    return "<color=#" + hex + ">" + text + "</color>";
}

// "Music: ENABLED" in the game blue, or "DISABLED" in grey: the line reads
// exactly 1 as off, as the switch reads anything but 0 as off.
void RedrawSwitch(const engine::Ref<engine::Text>& line, const char* name, const char* key) {
    if (!line) return;
    const bool disabled = engine::Prefs().GetInt(key, 0) == 1;
    line->SetText(Translated(name) + ": " +
                  (disabled ? Coloured("999999", Translated("DISABLED")) : Coloured(GameBlue(), Translated("ENABLED"))));
}

// Flips a switch of the store; true when it is now off.
bool Flip(const char* key) {
    const bool now_off = engine::Prefs().GetInt(key, 0) == 0;
    engine::Prefs().SetInt(key, now_off ? 1 : 0);
    // A switch takes effect at once, and so it is kept at once.
    SavePrefs("the settings");
    return now_off;
}

}  // namespace

void MenuController::PressEnableDisableMusic() {
    const bool muted = Flip("music_disabled");
    if (auto* audio = AudioControl::Instance.get(); audio && audio->music_source) audio->music_source->mute = muted;
    RedrawMusicButton();
}

void MenuController::PressEnableDisableSFX() {
    const bool muted = Flip("sfx_disabled");
    if (auto* audio = AudioControl::Instance.get(); audio && audio->merge_source) audio->merge_source->mute = muted;
    RedrawSFXButton();
}

void MenuController::ToggleShowErrorLog() {
    const bool shown = engine::Prefs().GetInt("show_error_log", 0) == 0;
    engine::Prefs().SetInt("show_error_log", shown ? 1 : 0);
    SavePrefs("the settings");
    if (auto* hub = MainController::Instance.get()) {
        hub->error_log->SetShowErrors(shown);
        if (hub->error_obj) hub->error_obj->SetActive(shown);
    }
    RedrawShowErrorLog();
}

void MenuController::RedrawMusicButton() { RedrawSwitch(text_music_disabled, "Music", "music_disabled"); }
void MenuController::RedrawSFXButton() { RedrawSwitch(text_sfx_disabled, "SFX", "sfx_disabled"); }

void MenuController::RedrawShowErrorLog() {
    if (!text_show_error_log) return;
    const bool on = engine::Prefs().GetInt("show_error_log", 0) == 1;
    text_show_error_log->SetText("Show Error Log: " + (on ? Coloured(GameBlue(), "ON") : Coloured("999999", "OFF")));
}

void MenuController::RedrawLanguageButton() {
    if (!text_language) return;
    const std::string lang = engine::Prefs().GetString("lang", "");
    std::string_view name = "ENGLISH";
    for (const auto& [stored, own_name] : kLanguageNames) {
        if (stored == lang) name = own_name;
    }
    text_language->SetText(Translated("Language") + ": " + Coloured(GameBlue(), std::string(name)));
}

void MenuController::PressDebugMode() {
    auto* popups = PopupController::Instance.get();
    if (!popups) return;
    if (engine::Prefs().GetInt("debug_enabled", 0) == 1) {
        popups->ShowPopupDebug();
        return;
    }
    popups->checking_for_debug_taps = true;
    popups->ShowPopupOkay("Error", "Debug Mode Unavailable", PopupController::popup_color::lt_grey,
                          [popups] { popups->CheckDebugTapCount(); }, "OKAY");
}

void MenuController::PressViewPrivacyPolicy() { LinkOpener::OpenAllowed(LinkOpener::TermsPage()); }

void MenuController::PressManagePrivacySettings() {
    if (auto* adverts = AdvertControl::Instance.get()) adverts->ClickedViewPrivacySettings();
}

namespace {

void RedrawLabels(settings_labels_t which) {
    MenuController* menu = MenuController::Instance.get();
    if (!menu) return;
    menu->RedrawMusicButton();
    menu->RedrawSFXButton();
    if (which == settings_labels_t::sound) return;
    menu->RedrawLanguageButton();
    menu->RedrawShowErrorLog();
}

}  // namespace

}  // namespace zorbel

ZORBEL_REDRAWS_SETTINGS_LABELS(&zorbel::RedrawLabels);
