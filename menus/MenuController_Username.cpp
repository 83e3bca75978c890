// The username screen: the arena, the rewards and the trade open it while no
// name is stored. The typed name is checked on the device (UsernameRules.h),
// after a short wait behind a processing popup, and stored; the screen that
// asked for it opens.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "menus/RewardsControl.h"
#include "menus/UsernameRules.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/TradeControl.h"

namespace zorbel {
namespace {

constexpr float kUsernameTopLine = 90.9f;
constexpr float kUsernameMiddleHeight = 6.25f;
constexpr float kHomeDelay = 1;

// Looks the window up afresh on each call and gives null when WindowControl is absent or holds no
// such window. Callers test the result and do not keep it, since the windows can be destroyed
// between two presses or during the wait in RegisterUsername.
engine::GameObject* UsernameWindow(const char* name) {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(name).get() : nullptr;
}

// A missing window, child or component all come out as null. For RegisterUsername that null is the
// sign that the screen was left during its wait.
engine::InputField* NameField() {
    engine::GameObject* window = UsernameWindow(MenuController::username_window);
    engine::GameObject* field = window ? window->Find("InputField") : nullptr;
    return field ? field->GetComponent<engine::InputField>() : nullptr;
}

// The button sits in the second window, apart from the input field, so one lookup can succeed
// while the other gives null.
engine::GameObject* ContinueButton() {
    engine::GameObject* window = UsernameWindow(MenuController::username_buttons_window);
    return window ? window->Find("Continue") : nullptr;
}

// Both windows make up one screen and go together, on success as well as on Home. Pointers
// obtained from NameField or ContinueButton must not be used after this call.
void DestroyUsernameWindows() {
    if (auto* windows = WindowControl::Instance.get()) {
        windows->DestroyWindow(MenuController::username_window);
        windows->DestroyWindow(MenuController::username_buttons_window);
    }
}

// The body must arrive translated, because only the header is translated here.
void RefuseName(const std::string& body) {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(Translated("ERROR"), body, PopupController::popup_color::lt_grey, nullptr, "OKAY");
    }
}

// The refusal's text, in the arena table like every text of this screen.
std::string RefusalText(username_refusal refusal) {
    std::string text;
    switch (refusal) {
        case username_refusal::too_short:
            text = TranslatedArena("Username too short! Must be at least 999 letters");
            // The limit goes in after translation, so one sentence serves whatever the constant
            // is. If the minimum were 3, "at least 999 letters" would read "at least 3 letters". A
            // translation has to keep the 999, or the player sees no limit.
            engine::ReplaceAll(text, "999", std::to_string(kUsernameMinLength));
            break;
        case username_refusal::too_long:
            text = TranslatedArena("Username too long! Must be no longer than 999 letters");
            engine::ReplaceAll(text, "999", std::to_string(kUsernameMaxLength));
            break;
        case username_refusal::separator: text = TranslatedArena("A username cannot contain the character |"); break;
        case username_refusal::invalid_characters:
            text = TranslatedArena("The username you typed contains characters that are not allowed");
            break;
        case username_refusal::blocked_word:
            text = TranslatedArena("The username you typed contains disallowed words");
            break;
        // RegisterUsername asks for a text only after a refusal, so this case merely completes the
        // switch. It would give an empty body.
        case username_refusal::none: break;
    }
    return text;
}

// The lists that apply: the language's own first, then the English one; a
// list missing from the pack is left out.
std::vector<std::vector<std::string>> BlockedWordLists() {
    std::vector<std::vector<std::string>> lists;
    auto* resources = ResourceControl::Instance.get();
    if (!resources) return lists;
    std::vector<std::string_view> names;
    // The setting names a language, not a file. A language with no list of its own adds nothing
    // here, and the English list below still applies.
    if (auto own = BlockedWordListFor(engine::World::Current().prefs().GetString("lang", ""))) names.push_back(*own);
    names.push_back(kEnglishBlockedWords);
    for (std::string_view name : names) {
        bool exists = false;
        std::vector<std::string> lines = resources->GetTextFileLines("Languages/" + std::string(name) + ".txt", exists);
        // The flag decides, not the number of lines: a list that exists but is empty is still
        // added.
        if (exists) lists.push_back(std::move(lines));
    }
    return lists;
}

}  // namespace

void MenuController::ShowCreateUsernameScreen(username_creation_context_t context) {
    // Kept beyond this call because RegisterUsername reads it after its wait to choose the screen
    // to open. A later call with another context replaces it.
    username_creation_context = context;
    auto* windows = WindowControl::Instance.get();
    if (!windows) return;
    const bool arena = context == username_creation_context_t::arena;
    windows->CreateWindow(username_window, WindowControl::window_positioning::right_before_popup);
    if (engine::GameObject* window = UsernameWindow(username_window)) {
        if (engine::GameObject* title = window->Find("Text Label")) {
            if (auto* text = title->GetComponent<engine::Text>()) {
                text->SetText(TranslatedArena("Create a username"));
                // White is for the arena alone; the rewards and the trade share the dark grey.
                text->color = arena ? engine::Color::white() : engine::Color(0.18f, 0.18f, 0.18f, 1);
            }
        }
    }
    // This window holds the Continue button, so it has to exist before the lookup below and before
    // the closing call to UsernameInputUpdated.
    windows->CreateWindow(username_buttons_window, WindowControl::window_positioning::right_before_popup);
    if (engine::GameObject* button = ContinueButton()) {
        if (engine::GameObject* label = button->Find("Text")) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                // The trade colour follows the current colour scheme, while the other two are
                // fixed values.
                switch (context) {
                    case username_creation_context_t::arena: text->color = engine::Color(0.96f, 0.46f, 0.54f, 1); break;
                    case username_creation_context_t::trade:
                        text->color = ColorSchemeControl::Current().trade_menu_button;
                        break;
                    case username_creation_context_t::rewards: text->color = engine::Color(0.75f, 0.67f, 0.32f, 1); break;
                }
            }
        }
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(kUsernameTopLine, kUsernameMiddleHeight);
        lines->ReArrange("ReArrangeCreateUsernameScreen");
    }
    // Called once by hand so that the button starts with the right opacity before the player has
    // typed anything.
    UsernameInputUpdated();
}

// Works out the opacity from the field's present text and keeps no state, so it can be called at
// any time. Deleting the last letter takes the button from 1.0 to 0.4; a missing field counts as
// empty.
void MenuController::UsernameInputUpdated() {
    engine::GameObject* button = ContinueButton();
    auto* group = button ? button->GetComponent<engine::CanvasGroup>() : nullptr;
    engine::InputField* field = NameField();
    // Dimmed, not disabled: an empty name gets its own popup.
    if (group) group->alpha = field && !field->text().empty() ? 1.0f : 0.4f;
}

void MenuController::PressContinueOnUsernameScreen() {
    engine::InputField* field = NameField();
    // Only emptiness is tested before the wait. The length, character and word rules are applied
    // in RegisterUsername, to the text as it stands then.
    if (!field || field->text().empty()) {
        RefuseName(TranslatedArena("You must first type a username!"));
        return;
    }
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupProcessing("Checking Username", PopupController::popup_color::green);
    }
    StartRoutine(RegisterUsername());
}

engine::Routine MenuController::RegisterUsername() {
    co_await engine::Wait(engine::Random::Range(0.9f, 1.75f));
    // Fetched after the wait rather than before it, since Home may have destroyed the window
    // meanwhile. In that case nothing is checked, stored or opened.
    engine::InputField* field = NameField();
    if (!field) co_return;
    // The name as it stands now: the player may have edited it during the wait.
    const std::string name = field->text();
    const UsernameCheck check = CheckUsername(name, BlockedWordLists());
    // For the log only; the decision rests on the refusal below.
    for (const std::string& line : check.blocked_by) engine::Debug::Log("contains:'" + line + "'");
    if (check.refusal != username_refusal::none) {
        RefuseName(RefusalText(check.refusal));
        co_return;
    }
    engine::KeyValueStore& prefs = engine::World::Current().prefs();
    // The name must be stored before the switch below opens a screen, because those screens lead
    // back here while no name is stored.
    prefs.SetString("username", name);
    // The name is what other players will know this device by: keep it through a crash.
    SavePrefs("the settings");
    if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    DestroyUsernameWindows();
    // The name is already saved at this point, so an absent controller means only that no screen
    // opens.
    switch (username_creation_context) {
        case username_creation_context_t::arena:
            if (auto* arena = ArenaControl::Instance.get()) arena->ShowMainArenaScreen();
            break;
        case username_creation_context_t::rewards:
            if (auto* rewards = RewardsControl::Instance.get()) rewards->ShowMainRewardsScreen();
            break;
        case username_creation_context_t::trade:
            if (auto* trade = TradeControl::Instance.get()) trade->ShowMainTradeScreen();
            break;
    }
}

// Stores nothing: the typed text goes with the windows, and the username screen will be asked for
// again.
void MenuController::PressHomeOnUsernameScreen() {
    DestroyUsernameWindows();
    LeaveScreenForMenu(kHomeDelay);
}

}  // namespace zorbel
