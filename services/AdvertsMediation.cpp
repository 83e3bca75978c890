/*
 * Starts the mediation SDK and keeps a load cycle going for one interstitial. StartMediation reads
 * the settings, takes the platform's SDK object and initializes it; the initialized callback then
 * registers the interstitial events and requests the first load. From there the events drive the
 * cycle: a failed load waits and tries again, while a dismissed ad or a failed display requests
 * the next load at once. The methods share sdk_, which stays null when the platform offers no such
 * SDK, and the failure count that sets the wait.
 */
#include "services/AdvertsMediation.h"

#include "engine/assets/PackSettings.h"
#include "engine/core/Log.h"
#include "engine/sdk/PlatformSdks.h"
#include "framework/PopupController.h"
#include "services/AdvertControl.h"

#include <algorithm>

namespace zorbel {

void AdvertsMediation::StartMediation() {
    const engine::PackSettings& settings = engine::PackSettings::Current();
    interstitialAdUnitId = settings.GetString("mediation_interstitial_ad_unit");
    contentUrl = settings.GetString("mediation_content_url");
    sdk_ = engine::PlatformSdks::Current().mediation;
    if (!sdk_) return;
    // The callback and the key are set before Initialize, so even a start that reports back at
    // once finds its handler. The callback tests its Ref because the SDK object is shared with the
    // platform and can outlive this component.
    engine::Ref<AdvertsMediation> self(this);
    sdk_->SetOnInitialized([self] {
        if (self) self->OnMediationStarted();
    });
    sdk_->SetSdkKey(settings.GetString("mediation_sdk_key"));
    sdk_->Initialize();
}

void AdvertsMediation::OnMediationStarted() {
    engine::Debug::Log("The mediation SDK has started");
    SetupInterstitial();
    if (auto* adverts = AdvertControl::Instance.get()) adverts->TryInitializeBannerAds();
}

void AdvertsMediation::SetupInterstitial() {
    engine::Ref<AdvertsMediation> self(this);
    engine::InterstitialEvents events;
    events.loaded = [self](const std::string& unit, const engine::AdInfo& info) {
        if (self) self->OnInterstitialLoadedEvent(unit, info);
    };
    events.load_failed = [self](const std::string& unit, const engine::AdErrorInfo& error) {
        if (self) self->OnInterstitialLoadFailedEvent(unit, error);
    };
    events.displayed = [self](const std::string& unit, const engine::AdInfo& info) {
        if (self) self->OnInterstitialDisplayedEvent(unit, info);
    };
    events.display_failed = [self](const std::string& unit, const engine::AdErrorInfo& error, const engine::AdInfo& info) {
        if (self) self->OnInterstitialAdFailedToDisplayEvent(unit, error, info);
    };
    events.clicked = [self](const std::string& unit, const engine::AdInfo& info) {
        if (self) self->OnInterstitialClickedEvent(unit, info);
    };
    events.hidden = [self](const std::string& unit, const engine::AdInfo& info) {
        if (self) self->OnInterstitialHiddenEvent(unit, info);
    };
    // The events must be registered before the first load is requested: a failure that nobody
    // hears would start no retry, and the cycle would stop there.
    sdk_->SetInterstitialEvents(std::move(events));
    LoadInterstitial();
}

void AdvertsMediation::LoadInterstitial() {
    if (!sdk_) return;
    engine::Debug::Log("Loading Interstitial...");
    // Set again before every load, so the parameter goes with the ad unit that is about to be
    // loaded.
    if (!contentUrl.empty()) sdk_->SetInterstitialExtraParameter(interstitialAdUnitId, "content_url", contentUrl);
    sdk_->LoadInterstitial(interstitialAdUnitId);
}

engine::Routine AdvertsMediation::LoadInterstitialAfter(float seconds) {
    co_await engine::Wait(seconds);
    LoadInterstitial();
}

void AdvertsMediation::OnInterstitialLoadedEvent(const std::string&, const engine::AdInfo&) {
    engine::Debug::Log("Interstitial loaded successfully");
    // The next failure after a success waits 2 seconds again, not the longer time reached before.
    interstitialRetryAttempt = 0;
}

void AdvertsMediation::OnInterstitialLoadFailedEvent(const std::string&, const engine::AdErrorInfo& error) {
    engine::Debug::LogWarning("Interstitial failed to load with error code: " + std::to_string(error.code) +
                              " and message: " + error.message);
    // Counted before use, so the first failure waits 1 << 1 = 2 seconds. The sixth waits 64, and
    // the seventh takes min(6, 7) = 6 and waits 64 again. The cap also keeps the shift within an
    // int while the count goes on growing.
    ++interstitialRetryAttempt;
    const int32_t exponent = std::min(max_retry_exponent, interstitialRetryAttempt);
    StartRoutine(LoadInterstitialAfter(static_cast<float>(1 << exponent)));
}

void AdvertsMediation::OnInterstitialDisplayedEvent(const std::string&, const engine::AdInfo&) {
    engine::Debug::Log("Interstitial displayed");
}

void AdvertsMediation::OnInterstitialAdFailedToDisplayEvent(const std::string&, const engine::AdErrorInfo& error,
                                                            const engine::AdInfo&) {
    engine::Debug::LogWarning("Interstitial failed to display: " + error.message);
    // No wait here: if this new load fails too, its own failure event brings in the growing delay.
    LoadInterstitial();
}

void AdvertsMediation::OnInterstitialClickedEvent(const std::string&, const engine::AdInfo&) {
    engine::Debug::Log("Interstitial clicked");
}

void AdvertsMediation::OnInterstitialHiddenEvent(const std::string&, const engine::AdInfo&) {
    engine::Debug::Log("Interstitial dismissed");
    LoadInterstitial();
}

void AdvertsMediation::ShowInterstitial() {
    if (!Started()) {
        engine::Debug::Log("Cannot show an interstitial: the mediation SDK has not started");
        return;
    }
    engine::Debug::Log("Attempting to show interstitial...");
    // An ad that is not ready is only logged. No load is requested here, since the events already
    // keep one under way or waiting for its retry.
    if (sdk_->IsInterstitialReady(interstitialAdUnitId)) {
        sdk_->ShowInterstitial(interstitialAdUnitId);
    } else {
        engine::Debug::Log("Interstitial not ready yet. Will load again if needed.");
    }
}

void AdvertsMediation::ShowMediationDebugger() {
    // The debug window reaches this whichever SDK started; the test screen is the mediation SDK's.
    engine::MediationAds* sdk = sdk_ ? sdk_.get() : engine::PlatformSdks::Current().mediation.get();
    if (sdk) sdk->ShowMediationDebugger();
}

void AdvertsMediation::RelaunchPrivacyWindow() {
    if (!Started()) {
        engine::Debug::Log("Cannot open the privacy window: the mediation SDK has not started");
        return;
    }
    // The consent dialog can be reopened only where the SDK reports the GDPR geography; for any
    // other result the player gets a popup, so the button does not seem dead.
    if (sdk_->GetConsentGeography() == engine::ConsentGeography::Gdpr) {
        sdk_->ShowConsentDialogForExistingUser([] {});
        return;
    }
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay("Error",
                              "Nothing to show!\n\n(Did not detect that you are in a special user geography, e.g. GDPR)",
                              PopupController::popup_color::lt_grey, nullptr, "OKAY");
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertsMediation);
