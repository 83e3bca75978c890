/*
 * Plays a scripted mediation SDK: a call is recorded at once, and what follows from it reaches the
 * stored handlers later through Answer. The outcome of a load or a show is fixed when the call is
 * made, but the handlers are looked up when the answer runs, so a handler replaced in between
 * receives it. A successful load marks its ad unit ready, and a show clears the mark.
 */
#include "engine/sdk/MediationAds.h"

namespace engine {

void RecordedMediationAds::SetSdkKey(const std::string& key) {
    Record("SetSdkKey");
    sdk_key_ = key;
}

void RecordedMediationAds::SetOnInitialized(std::function<void()> handler) {
    Record("SetOnInitialized");
    on_initialized_ = std::move(handler);
}

void RecordedMediationAds::Initialize() {
    Record("Initialize");
    // Nothing is queued in this case, so IsInitialized stays false.
    if (!reports_start) return;
    Answer([this] {
        // Set before the handler runs, so a handler that asks IsInitialized gets true.
        initialized_ = true;
        if (on_initialized_) on_initialized_();
    });
}

void RecordedMediationAds::ShowConsentDialogForExistingUser(std::function<void()> done) {
    Record("ShowConsentDialogForExistingUser");
    Answer([done = std::move(done)] {
        if (done) done();
    });
}

void RecordedMediationAds::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void RecordedMediationAds::SetInterstitialEvents(InterstitialEvents events) {
    Record("SetInterstitialEvents");
    events_ = std::move(events);
}

void RecordedMediationAds::SetInterstitialExtraParameter(const std::string& ad_unit, const std::string& key,
                                                         const std::string& value) {
    Record("SetInterstitialExtraParameter", key);
    (void)ad_unit;
    // Kept by key alone: the same key set for two ad units leaves the later value.
    extra_parameters_[key] = value;
}

void RecordedMediationAds::LoadInterstitial(const std::string& ad_unit) {
    Record("LoadInterstitial", ad_unit);
    std::optional<AdErrorInfo> failure;
    // The entry is consumed by the call, not by its answer, so two loads in one frame take the
    // first and the second entry.
    if (!load_outcomes.empty()) {
        failure = load_outcomes.front();
        load_outcomes.pop_front();
    }
    Answer([this, ad_unit, failure] {
        if (failure) {
            if (events_.load_failed) events_.load_failed(ad_unit, *failure);
            return;
        }
        ready_[ad_unit] = true;
        if (events_.loaded) events_.loaded(ad_unit, AdInfo{ad_unit});
    });
}

bool RecordedMediationAds::IsInterstitialReady(const std::string& ad_unit) const {
    auto found = ready_.find(ad_unit);
    return found != ready_.end() && found->second;
}

void RecordedMediationAds::ShowInterstitial(const std::string& ad_unit) {
    Record("ShowInterstitial", ad_unit);
    // Cleared within the call, so the unit is no longer ready before the displayed event arrives,
    // nor after a failed display, until another load succeeds.
    ready_[ad_unit] = false;
    Answer([this, ad_unit, failure = display_failure] {
        if (failure) {
            if (events_.display_failed) events_.display_failed(ad_unit, *failure, AdInfo{ad_unit});
            return;
        }
        if (events_.displayed) events_.displayed(ad_unit, AdInfo{ad_unit});
        // Queued from inside the first answer, so hidden always comes after displayed.
        Answer([this, ad_unit] {
            if (events_.hidden) events_.hidden(ad_unit, AdInfo{ad_unit});
        });
    });
}

}  // namespace engine
