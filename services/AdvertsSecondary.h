#pragma once
// The second ads SDK's side, started for a child with a fixed consent
// profile: no behavioural ads, no consent, not over the age limit. It keeps
// one interstitial loaded; a failed load (or show) is retried after 2, 4, 8,
// 16 and 32 seconds and then given up until a load succeeds again.
// Interstitials are shown only from the developer's debug window. The SDK is
// the platform's (engine::PlatformSdks).
#include "engine/scene/Component.h"
#include "engine/sdk/SecondaryAds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zorbel {

class AdvertsSecondary : public engine::Component {
    ENGINE_COMPONENT(AdvertsSecondary, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertsSecondary> Instance;

    static constexpr int32_t MaxLoadRetries = 5;
    static constexpr int32_t MaxShowRetries = 5;

    // The consent profile, in the order the SDK is given it.
    static const std::array<engine::ConsentMetaData, 4>& ConsentProfile();

    // Settings of the maker's account at the second ad network, read when the SDK starts.
    std::string _gameId;
    std::string _interstitialAdUnitId;
    int32_t _loadRetryCount = 0;
    int32_t _showRetryCount = 0;

    void StartSecondaryAds();
    void LoadInterstitial();
    void ShowInterstitial();
    void RetryLoadInterstitial();
    void RetryShowInterstitial();

    // The SDK's listener calls.
    void OnInitializationComplete();
    void OnInitializationFailed(const engine::SdkFailure& failure);
    void OnAdLoaded(const std::string& placementId);
    void OnAdFailedToLoad(const std::string& placementId, const engine::SdkFailure& failure);
    void OnAdShowFailure(const std::string& placementId, const engine::SdkFailure& failure);
    void OnAdShowStart(const std::string& placementId);
    void OnAdShowClick(const std::string& placementId);
    void OnAdShowComplete(const std::string& placementId, engine::ShowCompletionState state);

private:
    bool Started() const { return sdk_ && sdk_->IsInitialized(); }
    // Waits 2 to the power of the retries made so far (counted in `count`), then calls `again`.
    void Retry(int32_t& count, int32_t max_retries, const std::string& what, void (AdvertsSecondary::*again)());
    engine::Routine AfterWait(float seconds, void (AdvertsSecondary::*next)());

    std::shared_ptr<engine::SecondaryAds> sdk_;
};

}  // namespace zorbel
