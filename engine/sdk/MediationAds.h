#pragma once
// The advertising-mediation SDK as the game uses it: a start with a start
// event, interstitials by ad unit (load, display, click and hide events, extra
// parameters), its own consent flow with a dialog for an existing user and the
// user's consent geography, and its test screen. No such SDK runs here: the
// recorded stand-in plays the part, scripted by tests.
#include "engine/sdk/StandIn.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

struct AdInfo {
    std::string ad_unit;
};

struct AdErrorInfo {
    int32_t code = 0;
    std::string message;
};

enum class ConsentGeography { Unknown, Gdpr, Other };

struct InterstitialEvents {
    std::function<void(const std::string& ad_unit, const AdInfo&)> loaded;
    std::function<void(const std::string& ad_unit, const AdErrorInfo&)> load_failed;
    std::function<void(const std::string& ad_unit, const AdInfo&)> displayed;
    std::function<void(const std::string& ad_unit, const AdErrorInfo&, const AdInfo&)> display_failed;
    std::function<void(const std::string& ad_unit, const AdInfo&)> clicked;
    std::function<void(const std::string& ad_unit, const AdInfo&)> hidden;
};

class MediationAds {
public:
    virtual ~MediationAds() = default;

    // Given before Initialize.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetOnInitialized(std::function<void()> handler) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual ConsentGeography GetConsentGeography() const = 0;
    // The consent dialog for a user who was asked before; `done` when it closes.
    virtual void ShowConsentDialogForExistingUser(std::function<void()> done) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void SetInterstitialEvents(InterstitialEvents events) = 0;
    virtual void SetInterstitialExtraParameter(const std::string& ad_unit, const std::string& key,
                                               const std::string& value) = 0;
    virtual void LoadInterstitial(const std::string& ad_unit) = 0;
    virtual bool IsInterstitialReady(const std::string& ad_unit) const = 0;
    virtual void ShowInterstitial(const std::string& ad_unit) = 0;
};

class RecordedMediationAds : public MediationAds, public SdkStandIn {
public:
    explicit RecordedMediationAds(World& world) : SdkStandIn(world) {}

    // The script. A stand-in that never starts stays silent after Initialize.
    bool reports_start = true;
    ConsentGeography geography = ConsentGeography::Other;
    // One outcome per load, in order: nothing for a load that succeeds. Loads
    // beyond the list succeed.
    std::deque<std::optional<AdErrorInfo>> load_outcomes;
    // When set, a show fails to display with it; otherwise it is displayed and
    // hidden in the next frame.
    std::optional<AdErrorInfo> display_failure;

    bool sdk_key_set() const { return !sdk_key_.empty(); }
    const std::map<std::string, std::string>& extra_parameters() const { return extra_parameters_; }

    void SetSdkKey(const std::string& key) override;
    void SetOnInitialized(std::function<void()> handler) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    ConsentGeography GetConsentGeography() const override { return geography; }
    void ShowConsentDialogForExistingUser(std::function<void()> done) override;
    void ShowMediationDebugger() override;
    void SetInterstitialEvents(InterstitialEvents events) override;
    void SetInterstitialExtraParameter(const std::string& ad_unit, const std::string& key,
                                       const std::string& value) override;
    void LoadInterstitial(const std::string& ad_unit) override;
    bool IsInterstitialReady(const std::string& ad_unit) const override;
    void ShowInterstitial(const std::string& ad_unit) override;

private:
    std::string sdk_key_;
    std::function<void()> on_initialized_;
    bool initialized_ = false;
    InterstitialEvents events_;
    std::map<std::string, std::string> extra_parameters_;
    std::map<std::string, bool> ready_;
};

}  // namespace engine
