/*
 * Leads from a star popup to the store's review flow. Part 1 opens the stars, and ClickedRateStar
 * stores five of them as "player_loves_game"; Part 2 reads that entry or draws against odds_NFS,
 * then opens a yes/no popup whose yes starts ReviewFlow. The two "showed" entries keep either part
 * from repeating, except when Part 2 is forced. Init has to run before ReviewFlow, which ends at
 * once without a service.
 */
#include "services/RateAppControl.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/PlatformSdks.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

namespace zorbel {

namespace {

// The rating window's row of stars and the spinner that replaces it while sending.
constexpr const char* kStarsRow = "stars";
constexpr const char* kSendingSpinner = "spinner-sending";

namespace Prefs = engine::PlayerPrefs;

// Looked up at each use, because the window exists only from ShowPopupRate until
// CloseRatePopupAfterDelay destroys it.
engine::GameObject* RateStarsWindow() {
    auto* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(RateAppControl::rate_stars_window).get() : nullptr;
}

}  // namespace

void RateAppControl::Reflect(engine::TypeBuilder<RateAppControl>& type) {
    type.Field("odds_NFS", &RateAppControl::odds_NFS)
        .Method("ClickedRateStar", &RateAppControl::ClickedRateStar)
        .Method("ClickYesOnRate", &RateAppControl::ClickYesOnRate)
        .Method("LaunchReviewScreenAndroid", &RateAppControl::LaunchReviewScreenAndroid);
}

void RateAppControl::Init() { _reviewService = engine::PlatformSdks::Current().review; }

bool RateAppControl::AttemptRateScreenPart1() {
    if (Prefs::GetInt("showed_review_screen", 0) == 1) return false;
    ShowPopupRate();
    Prefs::SetInt("showed_review_screen", 1);
    return true;
}

bool RateAppControl::AttemptRateScreenPart2(bool always_show) {
    // Leaves before the draw and the entries, so a forced popup neither moves the engine random
    // nor uses up the player's one request.
    if (always_show) {
        ShowPopupRate2();
        return true;
    }
    // The draw comes before the entry is read, so the engine random moves alike either way.
    if (Prefs::GetInt("player_loves_game", 0) != 1 && !(engine::Random::value() < odds_NFS)) return false;
    // A lost draw has already returned without writing, so a later call draws again, at the
    // default odds with a one in five chance each time.
    if (Prefs::GetInt("showed_review2_screen", 0) == 1) return false;
    ShowPopupRate2();
    Prefs::SetInt("showed_review2_screen", 1);
    return true;
}

void RateAppControl::ShowPopupRate() {
    auto* popups = PopupController::Instance.get();
    auto* windows = WindowControl::Instance.get();
    if (popups == nullptr || windows == nullptr) return;
    PlayPopupSound();
    popups->ShowPopupOkay(Translated("Feedback"),
                          Translated("How much are you enjoying Zorbel?") + " " + PopupController::GetHappyEmoji(),
                          PopupController::popup_color::blue, nullptr, "OKAY");
    // The stars are the popup's only controls.
    if (popups->popup_okay_button) popups->popup_okay_button->SetActive(false);
    windows->CreateWindow(rate_stars_window, WindowControl::window_positioning::within_popup);
}

// Nothing is sent: the spinner just fills the second of close_delay. Hiding the row also takes the
// stars away, so a second tap cannot start another closing routine.
void RateAppControl::ClickedRateStar(int32_t stars) {
    engine::GameObject* window = RateStarsWindow();
    if (window == nullptr) return;
    if (engine::GameObject* row = window->Find(kStarsRow)) row->SetActive(false);
    if (engine::GameObject* spinner = window->Find(kSendingSpinner)) spinner->SetActive(true);
    // Fewer stars store nothing, which leaves Part 2 to the odds.
    if (stars == 5) Prefs::SetInt("player_loves_game", 1);
    StartRoutine(CloseRatePopupAfterDelay());
}

// The controllers are fetched after the wait, as they may have changed during it; the stars window
// goes before the popup that contains it.
engine::Routine RateAppControl::CloseRatePopupAfterDelay() {
    co_await engine::Wait(close_delay);
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(rate_stars_window);
    if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
}

void RateAppControl::ShowPopupRate2() {
    auto* popups = PopupController::Instance.get();
    if (popups == nullptr) return;
    PlayPopupSound();
    const bool android = engine::Application::platform() == engine::PlatformKind::Android;
    const std::string body =
        Translated(android ? "Please submit a review for us on Google Play! It helps us a lot."
                          : "Please submit a review for us on the App Store! It helps us a lot.") +
        " " + PopupController::GetHappyEmoji();
    // The popup's callback keeps a Ref and tests it, since the answer may come after this
    // component is gone.
    engine::Ref<RateAppControl> self(this);
    popups->ShowPopupYesNo(Translated("REVIEW"), body, Translated("SUBMIT REVIEW"), Translated("NO THANKS"),
                           PopupController::popup_color::blue,
                           [self] {
                               if (self) self->ClickYesOnRate();
                           },
                           nullptr);
}

void RateAppControl::ClickYesOnRate() {
    engine::Debug::Log("Launching Android Review Screen");
    LaunchReviewScreenAndroid();
}

// No platform check here: the yes under the App Store text leads here too, and the service taken
// in Init decides what happens.
void RateAppControl::LaunchReviewScreenAndroid() { StartRoutine(ReviewFlow()); }

// Polls each operation once a frame and holds it by shared pointer, so it outlives the
// suspensions. The launch has to wait for the request, because it needs the review_info that the
// request delivers.
engine::Routine RateAppControl::ReviewFlow() {
    if (!_reviewService) co_return;
    const std::shared_ptr<const engine::ReviewOperation> request = _reviewService->RequestReviewFlow();
    while (!request->done) co_await engine::NextFrame();
    // Whether a review dialog opens is the store's decision; an error ends the flow quietly.
    if (request->error) co_return;
    const std::shared_ptr<const engine::ReviewOperation> launch = _reviewService->LaunchReviewFlow(request->review_info);
    while (!launch->done) co_await engine::NextFrame();
}

ZORBEL_ASSET_CONTRACT(RateApp) {
    // ClickedRateStar finds the two children by these same constants and silently passes over a
    // missing one.
    contract.Window(RateAppControl::rate_stars_window, {.children = {{kStarsRow, ""}, {kSendingSpinner, ""}}});
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RateAppControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::RateAppControl);
