// The content version check that guards the combining screen and the arena:
// the host's version file against the version this build understands.
#include "core/MainController.h"
#include "core/BreedControl.h"
#include "framework/AssetContract.h"

#include "content/ContentControl.h"
#include "framework/AudioControl.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace zorbel {

namespace {

constexpr const char* kUpdateWindow = "Startup - Update Available";

// The text on the window's child at `path` ("Update Button/Text").
engine::Text* ChildText(engine::GameObject& window, std::string_view path) {
    // A missing child and a child without a Text both give null, so callers need a single test.
    engine::GameObject* child = window.Find(path);
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// Starts the check and returns; the outcome arrives through VersionCheckSucceed or
// VersionCheckFailed, which run the callback stored here. There is one pair of callbacks, so a
// second call before the answer replaces the first caller's pair. Both are stored before the
// request goes out, so that an answer finds them in place however early it comes.
void MainController::CheckVersion(std::function<void()> on_complete, std::function<void()> on_failed) {
    on_version_check_complete = std::move(on_complete);
    on_version_check_failed = std::move(on_failed);
    if (connecting_screen) connecting_screen->SetActive(true);
    if (connecting_text) connecting_text->SetText(Translated("Checking Version"));
    if (auto* content = ContentControl::Instance.get()) content->SendRequestVersion();
}

// The order matters: the flag is cleared and a pending roster loaded before the countdown
// restarts, and the callback comes last, so whatever it opens already meets the new roster.
// Clearing needs_to_change_roster keeps a later successful check from loading the next roster
// again.
void MainController::VersionCheckSucceed() {
    auto* content = ContentControl::Instance.get();
    if (content) content->needs_to_check_version = false;
    BreedControl* breed = BreedControl::Instance.get();
    if (content && content->needs_to_change_roster) {
        if (breed) breed->LoadNextRoster();
        content->needs_to_change_roster = false;
    }
    if (breed) breed->RestartCountdown();
    if (on_version_check_complete) on_version_check_complete();
}

void MainController::VersionCheckFailed() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) {
        // The first button has no action of its own (nullptr); the second opens the game page. Its
        // lambda looks the hub up again when pressed instead of capturing this, because the popup
        // may still be open when the hub is gone.
        popups->ShowPopupYesNo(Translated("ERROR"),
                               Translated("Could not connect right now. Please try again later!") + "\n\n" +
                                   Translated("If the problem persists, you might need to update the game!"),
                               Translated("OKAY"), Translated("Check For Updates"),
                               PopupController::popup_color::undefined, nullptr, [] {
                                   if (auto* hub = Instance.get()) hub->GotoGamePage();
                               });
    }
    // The caller goes on at once; needs_to_check_version stays set, so the next entry checks again.
    if (on_version_check_failed) on_version_check_failed();
}

// The window is created by name and then fetched by the same name, and a failed fetch ends the
// call before any text is touched. Each text is set only if its child is found.
void MainController::ShowUpdateNowScreen() {
    auto* windows = WindowControl::Instance.get();
    if (!windows) return;
    windows->CreateWindow(kUpdateWindow, WindowControl::window_positioning::right_before_popup);
    auto window = windows->GetWindow(kUpdateWindow);
    if (!window) return;
    if (auto* text = ChildText(*window, "Update Text")) text->SetText(Translated("An update is available!"));
    if (auto* text = ChildText(*window, "Update Button/Text")) text->SetText(Translated("UPDATE NOW"));
}

void MainController::PressUpdateGame() { GotoGamePage(); }

// Declares the same window name and child paths that ShowUpdateNowScreen looks up. A path renamed
// in one place must be renamed in the other, since a lookup that misses is skipped silently.
ZORBEL_ASSET_CONTRACT(VersionCheck) {
    contract.Window(kUpdateWindow, {.children = {{"Update Text", "Text"}, {"Update Button/Text", "Text"}}});
}

}  // namespace zorbel
