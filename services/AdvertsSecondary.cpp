/*
 * Runs the second ads SDK: it hands over the consent profile, initializes the SDK, and then loads
 * and shows a single interstitial placement. Results come back through listeners that forward to
 * the On... methods. A completed show requests the next load, while failed loads and failed shows
 * both go through Retry, each with its own counter and a doubling wait. The consent entries have
 * to be set before Initialize, and sdk_ stays null when the platform offers no such SDK.
 */
#include "services/AdvertsSecondary.h"

#include "engine/assets/PackSettings.h"
#include "engine/core/Log.h"
#include "engine/sdk/PlatformSdks.h"
#include "services/AdvertControl.h"

namespace zorbel {
namespace {

std::string FailureText(const std::string& placement, const engine::SdkFailure& failure) {
    return placement + " - " + failure.error + " - " + failure.message;
}

std::string CompletionName(engine::ShowCompletionState state) {
    switch (state) {
        case engine::ShowCompletionState::completed: return "COMPLETED";
        case engine::ShowCompletionState::skipped: return "SKIPPED";
        case engine::ShowCompletionState::unknown: break;
    }
    // Reached for unknown and also for a value outside the enum. The switch has no default, so a
    // compiler can warn when a new state is not handled.
    return "UNKNOWN";
}

}  // namespace

// The values are the texts "true" and "false", not booleans. The array is built on the first call
// and lives as long as the program, so the returned reference stays valid.
const std::array<engine::ConsentMetaData, 4>& AdvertsSecondary::ConsentProfile() {
    static const std::array<engine::ConsentMetaData, 4> profile{{
        {"targeting", "no_behavioural_ads", "true"},
        {"consent_gdpr", "given", "false"},
        {"consent_privacy", "given", "false"},
        {"age", "over_age_limit", "false"},
    }};
    return profile;
}

void AdvertsSecondary::StartSecondaryAds() {
    const engine::PackSettings& settings = engine::PackSettings::Current();
    _gameId = settings.GetString("secondary_game_id");
    _interstitialAdUnitId = settings.GetString("secondary_interstitial_placement");
    sdk_ = engine::PlatformSdks::Current().secondary;
    if (!sdk_) return;
    // The whole profile goes in before Initialize, so the SDK never starts without it.
    for (const engine::ConsentMetaData& entry : ConsentProfile()) sdk_->SetMetaData(entry);
    engine::Debug::Log("Starting the second ads SDK for game " + _gameId + ", test mode false");
    // The listeners test this Ref before each call, because the SDK object is shared with the
    // platform and can outlive the component.
    engine::Ref<AdvertsSecondary> self(this);
    sdk_->Initialize(_gameId, false,
                     {[self] {
                          if (self) self->OnInitializationComplete();
                      },
                      [self](const engine::SdkFailure& failure) {
                          if (self) self->OnInitializationFailed(failure);
                      }});
}

void AdvertsSecondary::OnInitializationComplete() {
    engine::Debug::Log("The second ads SDK has started; loading an interstitial");
    LoadInterstitial();
    if (auto* adverts = AdvertControl::Instance.get()) adverts->TryInitializeBannerAds();
}

// A failed start is only logged: nothing tries again, and no interstitial is loaded, because the
// first load hangs on the success callback.
void AdvertsSecondary::OnInitializationFailed(const engine::SdkFailure& failure) {
    engine::Debug::LogError("The second ads SDK did not start: " + failure.error + " - " + failure.message);
}

void AdvertsSecondary::LoadInterstitial() {
    if (!sdk_) return;
    engine::Debug::Log("Loading Interstitial: " + _interstitialAdUnitId);
    engine::Ref<AdvertsSecondary> self(this);
    sdk_->Load(_interstitialAdUnitId, {[self](const std::string& placement) {
                                           if (self) self->OnAdLoaded(placement);
                                       },
                                       [self](const std::string& placement, const engine::SdkFailure& failure) {
                                           if (self) self->OnAdFailedToLoad(placement, failure);
                                       }});
}

void AdvertsSecondary::OnAdLoaded(const std::string& placementId) {
    engine::Debug::Log("Interstitial loaded: " + placementId);
    // Only a successful load gives the retries back. After the limit was reached, a further failed
    // load is therefore not retried.
    _loadRetryCount = 0;
}

void AdvertsSecondary::OnAdFailedToLoad(const std::string& placementId, const engine::SdkFailure& failure) {
    engine::Debug::LogError("Failed to load Interstitial: " + FailureText(placementId, failure));
    RetryLoadInterstitial();
}

// The member pointer lets one routine serve both kinds of retry: it waits, then calls either
// LoadInterstitial or ShowInterstitial on this component.
engine::Routine AdvertsSecondary::AfterWait(float seconds, void (AdvertsSecondary::*next)()) {
    co_await engine::Wait(seconds);
    (this->*next)();
}

void AdvertsSecondary::RetryLoadInterstitial() {
    Retry(_loadRetryCount, MaxLoadRetries, "load", &AdvertsSecondary::LoadInterstitial);
}

// The counter is passed by reference, so it lasts from one failure to the next and each kind of
// retry keeps its own. With a limit of 5, a count of 0 becomes 1 and waits 2 seconds, and a count
// of 4 becomes 5 and waits 32. A count of 5 is above 5 - 1, so the method logs and gives up.
void AdvertsSecondary::Retry(int32_t& count, int32_t max_retries, const std::string& what,
                             void (AdvertsSecondary::*again)()) {
    if (count > max_retries - 1) {
        engine::Debug::LogWarning("Max " + what + " retries reached; no further attempts.");
        return;
    }
    ++count;
    const int32_t wait = 1 << count;
    engine::Debug::Log("Retrying " + what + " in " + std::to_string(wait) + " sec (Attempt " + std::to_string(count) +
                       "/" + std::to_string(max_retries) + ")...");
    StartRoutine(AfterWait(static_cast<float>(wait), again));
}

void AdvertsSecondary::ShowInterstitial() {
    // A retried show passes this test again; if it fails, the chain ends here, since no show is
    // requested and so no failure comes back.
    if (!Started()) {
        engine::Debug::LogWarning("Cannot show an interstitial: the second ads SDK has not started");
        return;
    }
    engine::Debug::Log("Attempting to show Interstitial: " + _interstitialAdUnitId);
    engine::Ref<AdvertsSecondary> self(this);
    engine::SecondaryShowListener listener;
    listener.failure = [self](const std::string& placement, const engine::SdkFailure& failure) {
        if (self) self->OnAdShowFailure(placement, failure);
    };
    listener.start = [self](const std::string& placement) {
        if (self) self->OnAdShowStart(placement);
    };
    listener.click = [self](const std::string& placement) {
        if (self) self->OnAdShowClick(placement);
    };
    listener.complete = [self](const std::string& placement, engine::ShowCompletionState state) {
        if (self) self->OnAdShowComplete(placement, state);
    };
    sdk_->Show(_interstitialAdUnitId, std::move(listener));
}

void AdvertsSecondary::RetryShowInterstitial() {
    Retry(_showRetryCount, MaxShowRetries, "show", &AdvertsSecondary::ShowInterstitial);
}

void AdvertsSecondary::OnAdShowFailure(const std::string& placementId, const engine::SdkFailure& failure) {
    engine::Debug::LogError("Interstitial failed to show: " + FailureText(placementId, failure));
    // Tries the same placement again without a new load; the next load is requested only once a
    // show completes.
    RetryShowInterstitial();
}

void AdvertsSecondary::OnAdShowStart(const std::string& placementId) {
    engine::Debug::Log("Interstitial started showing: " + placementId);
    // Reset when the ad starts, not when it ends, so the next show has its full five retries.
    _showRetryCount = 0;
}

void AdvertsSecondary::OnAdShowClick(const std::string& placementId) {
    engine::Debug::Log("Interstitial clicked: " + placementId);
}

void AdvertsSecondary::OnAdShowComplete(const std::string& placementId, engine::ShowCompletionState state) {
    engine::Debug::Log("Interstitial completed showing: " + placementId + " - " + CompletionName(state));
    // The state does not matter here: a skipped ad also needs a successor.
    LoadInterstitial();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertsSecondary);
