#pragma once
// The mediation SDK's side, started for an adult: the SDK gathers consent
// with its own flow (the game sets no consent value on it) and keeps one
// interstitial loaded, retrying failed loads after 2, 4, 8, 16, 32 and then
// every 64 seconds, without end. Interstitials are shown only from the
// developer's debug window. The SDK is the platform's (engine::PlatformSdks).
#include "engine/scene/Component.h"
#include "engine/sdk/MediationAds.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zorbel {

class AdvertsMediation : public engine::Component {
    ENGINE_COMPONENT(AdvertsMediation, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertsMediation> Instance;

    // The longest wait between two loads, as a power of two.
    static constexpr int32_t max_retry_exponent = 6;

    // Settings of the maker's mediation account, read when the SDK starts.
    std::string interstitialAdUnitId;
    std::string contentUrl;  // the store page, sent with every load when set
    int32_t interstitialRetryAttempt = 0;

    void StartMediation();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowMediationDebugger();
    void RelaunchPrivacyWindow();

    // The SDK's events.
    void OnMediationStarted();
    void OnInterstitialLoadedEvent(const std::string& ad_unit, const engine::AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& ad_unit, const engine::AdErrorInfo& error);
    void OnInterstitialDisplayedEvent(const std::string& ad_unit, const engine::AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& ad_unit, const engine::AdErrorInfo& error,
                                              const engine::AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& ad_unit, const engine::AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& ad_unit, const engine::AdInfo& info);

private:
    bool Started() const { return sdk_ && sdk_->IsInitialized(); }
    void SetupInterstitial();
    engine::Routine LoadInterstitialAfter(float seconds);

    std::shared_ptr<engine::MediationAds> sdk_;
};

}  // namespace zorbel
