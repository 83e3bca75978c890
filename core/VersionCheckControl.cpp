/*
 * Runs the version check against the content service and reminds the player to update from time to
 * time. CheckVersion stores two callbacks, shows the connecting screen and sends the request; the
 * answer arrives later through TakeVersionAnswer, which hides that screen and picks one of three
 * outcomes. Success and failure each run their callback, while a required update opens a window
 * instead. The reminder is separate from this and relies on a deadline and an app version kept in
 * the preferences.
 */
#include "core/VersionCheckControl.h"

#include "content/ContentControl.h"
#include "content/DownloadReceivers.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/DateTime.h"
#include "engine/text/Text.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/LinkOpener.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

namespace zorbel {

namespace {

// ShowUpdateNowScreen and the asset contract at the end share this name. The child paths are
// spelled out in both places and must be kept the same.
constexpr const char* kUpdateWindow = "Startup - Update Available";

// The text on the window's child at `path` ("Update Button/Text").
engine::Text* ChildText(engine::GameObject& window, std::string_view path) {
    engine::GameObject* child = window.Find(path);
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

// The content queue's answer ends the connecting screen, then the check.
void TakeVersionAnswer(version_answer_t answer) {
    // The screen is hidden before anything else, so that neither a popup nor the update window
    // opens with it still showing.
    if (MainController* hub = MainController::Instance.get()) hub->HideConnectingsScreen();
    VersionCheckControl* versions = VersionCheckControl::Instance.get();
    if (!versions) return;
    switch (answer) {
        case version_answer_t::failed: return versions->VersionCheckFailed();
        case version_answer_t::update_now: return versions->ShowUpdateNowScreen();
        case version_answer_t::up_to_date: return versions->VersionCheckSucceed();
    }
}

}  // namespace

void VersionCheckControl::Reflect(engine::TypeBuilder<VersionCheckControl>& type) {
    type.Method("PressUpdateGame", &VersionCheckControl::PressUpdateGame);
}

// ---------------------------------------------------------------- version check

void VersionCheckControl::CheckVersion(std::function<void()> on_complete, std::function<void()> on_failed) {
    // One pair of callbacks is held at a time: another check replaces it, and the answer goes to
    // the pair stored last.
    on_version_check_complete_ = std::move(on_complete);
    on_version_check_failed_ = std::move(on_failed);
    // The start-up's connecting screen covers the check too.
    if (MainController* hub = MainController::Instance.get()) {
        if (hub->connecting_screen) hub->connecting_screen->SetActive(true);
        if (hub->connecting_text) hub->connecting_text->SetText(Translated("Checking Version"));
    }
    if (auto* content = ContentControl::Instance.get()) content->SendRequestVersion();
}

void VersionCheckControl::VersionCheckSucceed() {
    auto* content = ContentControl::Instance.get();
    // Cleared on success alone, so a failed check or a required update leaves the check due.
    if (content) content->needs_to_check_version = false;
    BreedControl* breed = BreedControl::Instance.get();
    // A pending roster change is carried out before the countdown restarts and the caller goes on,
    // so both start from the new roster.
    if (content && content->needs_to_change_roster) {
        if (breed) breed->LoadNextRoster();
        content->needs_to_change_roster = false;
    }
    if (breed) breed->RestartCountdown();
    // Called last, when the flags, roster and countdown are settled, because the callback may move
    // on to another screen.
    if (on_version_check_complete_) on_version_check_complete_();
}

void VersionCheckControl::VersionCheckFailed() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) {
        // The second button leads to the store page, since an outdated app is one possible reason
        // for the failure.
        popups->ShowPopupYesNo(Translated("ERROR"),
                               Translated("Could not connect right now. Please try again later!") + "\n\n" +
                                   Translated("If the problem persists, you might need to update the game!"),
                               Translated("OKAY"), Translated("Check For Updates"),
                               PopupController::popup_color::undefined, nullptr, [] { LinkOpener::OpenStorePage(); });
    }
    // The caller goes on at once; needs_to_check_version stays set, so the next entry checks again.
    if (on_version_check_failed_) on_version_check_failed_();
}

// Neither stored callback runs on this path, so whoever asked for the check does not go on past
// the update window.
void VersionCheckControl::ShowUpdateNowScreen() {
    auto* windows = WindowControl::Instance.get();
    if (!windows) return;
    windows->CreateWindow(kUpdateWindow, WindowControl::window_positioning::right_before_popup);
    auto window = windows->GetWindow(kUpdateWindow);
    if (!window) return;
    if (auto* text = ChildText(*window, "Update Text")) text->SetText(Translated("An update is available!"));
    if (auto* text = ChildText(*window, "Update Button/Text")) text->SetText(Translated("UPDATE NOW"));
}

void VersionCheckControl::PressUpdateGame() { LinkOpener::OpenStorePage(); }

// ---------------------------------------------------------------- update reminder

bool VersionCheckControl::TryShowUpdateGamePopup() {
    auto& world = engine::World::Current();
    auto& prefs = world.prefs();
    const std::string must_update_by = prefs.GetString("must_update_by", "");
    const std::string last_updated_version = prefs.GetString("last_updated_version", "");
    const engine::DateTime now = engine::Time::UtcNowDateTime();

    // With no deadline stored, or one stored under another app version, a new period starts
    // without a popup. A player who has just updated therefore gets the full number of days before
    // the first reminder.
    if (engine::IsEmptyOrWhiteSpace(must_update_by) || last_updated_version != world.device().app_version) {
        NoteMustUpdateBy(now.AddDays(update_reminder_days));
        return false;
    }
    const auto deadline = engine::ParseRoundTrip(must_update_by);
    // The stored time is converted because `now` is in UTC. A call exactly at the deadline is
    // still too early.
    if (!deadline || now <= deadline->ToUniversalTime()) {
        return false;
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupUpdateGame();
    // The next deadline counts from now rather than from the old one, so a player who was away for
    // several periods sees one popup, not one for each.
    NoteMustUpdateBy(now.AddDays(update_reminder_days));
    return true;
}

// Date and version are written together, since TryShowUpdateGamePopup accepts the date only while
// the version beside it matches the running app.
void VersionCheckControl::NoteMustUpdateBy(const engine::DateTime& must_update_by) {
    auto& world = engine::World::Current();
    world.prefs().SetString("must_update_by", engine::FormatRoundTrip(must_update_by));
    world.prefs().SetString("last_updated_version", world.device().app_version);
}

// Declares the two text children that ShowUpdateNowScreen fills in. At run time that method passes
// over a child it cannot find, so a renamed one would just keep its old text.
ZORBEL_ASSET_CONTRACT(VersionCheck) {
    contract.Window(kUpdateWindow, {.children = {{"Update Text", "Text"}, {"Update Button/Text", "Text"}}});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::VersionCheckControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::VersionCheckControl);
// Connects the download queue's version answer to TakeVersionAnswer, the step that completes a
// check begun in CheckVersion.
ZORBEL_TAKES_DOWNLOADS(version_answered, &zorbel::TakeVersionAnswer);
