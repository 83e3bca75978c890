// The popups of the game as a whole: the language chooser, the settings, the
// videos, the terms notice and its acceptance record, and the hidden debug
// lock with the developer's debug window.
#include "framework/PopupController.h"

#include "engine/assets/PackSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/DateTime.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenReading.h"
#include "framework/AudioControl.h"
#include "framework/ContentVersions.h"
#include "framework/LinkOpener.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

#include <array>
#include <string_view>

namespace zorbel {
namespace {

namespace Prefs = engine::PlayerPrefs;

constexpr const char* kLanguageWindow = "Popup - Language Buttons";
constexpr const char* kVideosWindow = "Popup - Videos";
constexpr const char* kDebugWindow = "Debug Buttons";

// A stored "lang" value and the button that shows it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLanguageButtons{{
    {"", "English"},
    {"english", "English"},
    {"portuguese", "Portuguese"},
    {"spanish", "Spanish"},
    {"indonesian", "Indonesian"},
    {"vietnamese", "Vietnamese"},
    {"french", "French"},
    {"italian", "Italian"},
    {"hindi", "Hindi"},
}};

// Creates the window and then fetches it by name. The result is null when there is no
// WindowControl, which the callers pass on to helpers that accept null.
engine::GameObject* CreateInPopup(const char* name) {
    auto* windows = WindowControl::Instance.get();
    if (!windows) return nullptr;
    windows->CreateWindow(name, WindowControl::window_positioning::within_popup);
    return windows->GetWindow(name).get();
}

engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

// Does nothing if the window, the child or its Text is missing.
void SetChildText(engine::GameObject* window, std::string_view path, const std::string& text) {
    if (engine::Text* label = TextOf(window ? window->Find(path) : nullptr)) label->SetText(text);
}

}  // namespace

// The popups here call this while they set themselves up, so that an action meant for the previous
// popup can't be run from the new one. Anything a popup wants to have run must be set after this
// call.
void PopupController::ClearCallbacks() {
    popup_function_yes = nullptr;
    popup_function_no = nullptr;
    popup_function_okay = nullptr;
}

// Shared by the settings, which show it faintly, and the debug window, which shows it at full
// strength. The text is white, and opacity goes from 0 to 1.
void PopupController::ShowVersionsLine(const std::string& text, float opacity) {
    if (!versions_text) return;
    versions_text->gameObject().SetActive(true);
    versions_text->SetText(text);
    versions_text->color = engine::Color(1, 1, 1, opacity);
}

// ------------------------------------------------------------ language

void PopupController::ShowPopupLanguage() {
    // The old popup is taken down while curr_popup still names it. The new value is written only
    // once the new window has been created.
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    PlayPopupSound();
    if (popup_okay_button) popup_okay_button->SetActive(true);
    CreateInPopup(kLanguageWindow);
    curr_popup = popup::language;
    DrawPopupHeight(1013);
    ClearCallbacks();
    // Comes last because it looks the window up by name and returns at once if it isn't there yet.
    RedrawLanguageButtons();
}

// Paints the buttons from the stored language and not from an argument, so it serves both the
// opening of the popup and a press on a button.
void PopupController::RedrawLanguageButtons() {
    auto* windows = WindowControl::Instance.get();
    engine::GameObject* window = windows ? windows->GetWindow(kLanguageWindow).get() : nullptr;
    if (!window) return;
    const auto paint = [&](std::string_view button, bool selected) {
        engine::GameObject* object = window->Find(button);
        if (!object) return;
        if (auto* image = object->GetComponent<engine::Image>()) {
            image->color = selected ? col_lang_button_selected : col_lang_button_deselected;
        }
        if (engine::Text* label = TextOf(object->Find("Text"))) {
            label->color = selected ? col_lang_text_selected : col_lang_text_deselected;
        }
        // The colours alone show which is chosen; a reader of the screen is told.
        engine::ScreenReading::On(*object).mark = selected ? "chosen" : "";
    };
    // Everything is deselected first and the stored language marked in a second pass, because two
    // rows of the table share the English button. In a single pass the row that doesn't match
    // could wipe the mark the other had just set.
    for (const auto& [lang, button] : kLanguageButtons) paint(button, false);
    const std::string stored = Prefs::GetString("lang", "");
    for (const auto& [lang, button] : kLanguageButtons) {
        if (lang == stored) paint(button, true);
    }
}

// A blank name is ignored and leaves the stored language as it was. The preference is written
// before the redraw, which reads it back, and the loaded language is dropped before the menu texts
// are translated again.
void PopupController::PressChangeLanguage(const std::string& new_language) {
    if (engine::IsEmptyOrWhiteSpace(new_language)) return;
    Prefs::SetString("lang", new_language);
    SavePrefs("the language");
    RedrawLanguageButtons();
    if (auto* translations = TranslationControl::Instance.get()) {
        translations->DeloadLanguage();
        translations->TranslateMenuElements();
    }
}

// ------------------------------------------------------------ settings and videos

void PopupController::ShowPopupSettings() {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    if (popup_okay_button) popup_okay_button->SetActive(true);
    if (popup_settings_buttons) popup_settings_buttons->SetActive(true);
    curr_popup = popup::settings;
    if (text_okay) text_okay->SetText(Translated("OKAY"));
    DrawPopupHeight(1113);
    ClearCallbacks();
    // Only the exact word "is_adult" counts. A child and a player with no age_gate entry both show
    // as false.
    const bool adult = Prefs::GetString("age_gate", "") == "is_adult";
    // With a stored minimum age of 13 and an adult, the second line reads "Gate=13-true".
    ShowVersionsLine("Acc T&C=" + GetLastAcceptedTermsStr() + "\nGate=" +
                         std::to_string(Prefs::GetInt("age_gate_min_age", 0)) + "-" + (adult ? "true" : "false"),
                     0.3f);
}

// Walks from the current terms version down to 1 and stops at the first one with a stored date,
// which is the newest accepted. If the current version is 8 and the newest record is for 6, the
// text is "6 -> " and that date. It reads the dated records and not "terms_accepted".
std::string PopupController::GetLastAcceptedTermsStr() {
    for (int32_t version = ContentVersions::terms_version.get(); version >= 1; --version) {
        const std::string key = "terms_" + std::to_string(version) + "_accept_date";
        if (Prefs::HasKey(key)) return std::to_string(version) + " -> " + Prefs::GetString(key, "");
    }
    return "N/A";
}

void PopupController::PressFullScreen() {}

void PopupController::ShowVideosPopup() {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    if (popup_okay_button) popup_okay_button->SetActive(true);
    engine::GameObject* window = CreateInPopup(kVideosWindow);
    curr_popup = popup::videos;
    DrawPopupHeight(1900);
    ShowHeader(Translated("VIDEOS"), col_game_lt_grey);
    if (text_okay) text_okay->SetText(Translated("CLOSE"));
    ClearCallbacks();
    // The window may be null here; the helper then leaves the texts alone and the popup keeps its
    // header and button.
    SetChildText(window, "body", Translated("New Zorbel videos appear every day! Tap to watch new videos!"));
    SetChildText(window, "Youtube/Text Label", Translated("Zorbel on Youtube"));
    SetChildText(window, "Tiktok/Text Label", Translated("Zorbel on Tiktok"));
}

// ------------------------------------------------------------ terms

bool PopupController::TryShowTermsAndConditionsOnStartup() {
    // False means that the player has accepted the current terms and nothing stands in the way of
    // the start. True covers two cases: the notice was opened here, or it is a first run and
    // nothing was opened here.
    const int32_t accepted = Prefs::GetInt("terms_accepted", 0);
    // Either sign marks a returning player. An accepted version of 5 or lower with no age_gate
    // entry is treated like a first run.
    if (accepted > 5 || Prefs::HasKey("age_gate")) {
        // Compared for equality, so a stored version higher than the current one brings up the
        // notice as well.
        if (accepted == ContentVersions::terms_version.get()) return false;
        ActuallyShowTermsAndConditions();
        return true;
    }
    // A first run: the age gate asks for the terms on this start.
    return true;
}

// Builds the notice in the wording for a child or for everyone else. Showing it records nothing:
// acceptance is written only by the action handed to the button, so a player who quits at this
// point is asked again on the next start.
void PopupController::ActuallyShowTermsAndConditions() {
    PlayPopupSound();
    const std::string headline = Translated("We've updated our Terms & Conditions / Privacy Policy");
    std::string text;
    if (Prefs::GetString("age_gate", "") == "is_child") {
        text = Translated(
            "Because you’re under 13, a parent or guardian must agree the new <link><b><u>Terms & "
            "Conditions</u></b></link> and <link><b><u>Privacy Policy</u></b></link> on your behalf for you to keep "
            "using Zorbel. Please have them press 'Continue' to confirm acceptance and proceed.");
        // The 13 in the translated text is a sample for the stored minimum age; with 16 stored it
        // reads "under 16". This has to come before the links are filled in, or a 13 in the
        // address would be changed too.
        engine::ReplaceAll(text, "13", std::to_string(Prefs::GetInt("age_gate_min_age", 0)));
    } else {
        text = Translated(
            "To continue using Zorbel, you must agree to the new <link><b><u>Terms & Conditions</u></b></link> and "
            "affirm you have reviewed our new <link><b><u>Privacy Policy</u></b></link>. Please press “Continue” to "
            "acknowledge and proceed.");
    }
    // Both links lead to the terms page; the address is a setting, never text from outside.
    engine::ReplaceAll(text, "<link>", "<link=\"" + LinkOpener::TermsPage() + "\">");
    // The last two arguments are the button's action and its label. The action captures this
    // controller, so it must not outlive it.
    ShowPopupOkay(Translated("UPDATE"), "<size=50>" + headline + "\n\n" + text + "</size>", popup_color::blue,
                  [this] { WriteAcceptedTerms(); }, "CONTINUE");
}

// Writes two entries: the number that the check at start-up compares, and a date under the
// version's own key. The version is read once so that the two can't disagree.
void PopupController::WriteAcceptedTerms() {
    const int32_t version = ContentVersions::terms_version.get();
    Prefs::SetInt("terms_accepted", version);
    // The key must keep the form that GetLastAcceptedTermsStr looks for. Since the version is part
    // of it, the dates of earlier versions stay stored beside the new one.
    Prefs::SetString("terms_" + std::to_string(version) + "_accept_date",
                     engine::FormatGeneral(engine::Time::LocalNowDateTime()));
    SavePrefs("the settings");
}

// ------------------------------------------------------------ the debug lock

int32_t PopupController::DebugUnlockTapCount() {
    // The default of 0 turns the unlock off, as CheckDebugTapCount asks for a number above 0.
    return engine::PackSettings::Current().GetInt("debug_unlock_tap_count", 0);
}

// Taps count only while the check is pending; later ones are ignored.
void PopupController::ClickHeader() {
    if (!checking_for_debug_taps) return;
    ++header_clicks;
}

// Runs once for each time the check is armed, because it lowers the flag before judging. The count
// must match exactly: if 7 taps are set, 8 fail just as 6 do, and the counter goes back to 0.
void PopupController::CheckDebugTapCount() {
    if (!checking_for_debug_taps) return;
    checking_for_debug_taps = false;
    const int32_t unlock = DebugUnlockTapCount();
    if (unlock > 0 && header_clicks == unlock) {
        Prefs::SetInt("debug_enabled", 1);
        ShowPopupDebug();
    } else {
        header_clicks = 0;
    }
}

void PopupController::ShowPopupDebug() {
    if (curr_popup != popup::none) DestroyCurrPopupElements();
    if (popup_okay_button) popup_okay_button->SetActive(true);
    CreateInPopup(kDebugWindow);
    curr_popup = popup::debug_window;
    if (text_okay) text_okay->SetText(Translated("OKAY"));
    DrawPopupHeight(1113);
    ClearCallbacks();
    // A value of -1 is shown as "?" so that it can't be taken for a real number.
    const int32_t server = ContentVersions::recv_zl.get();
    ShowVersionsLine("Build: " + engine::Application::version() + "\nZL-loc: " +
                         std::to_string(ContentVersions::ZL_VERSION) +
                         "\nZL-srv: " + (server == -1 ? std::string("?") : std::to_string(server)) +
                         "\nCurr T&C: " + std::to_string(ContentVersions::terms_version.get()),
                     1);
}

}  // namespace zorbel
