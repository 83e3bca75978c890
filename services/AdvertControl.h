#pragma once
// The age gate's entry and the advertising decision. Once the age gate has an
// answer, exactly one ad SDK starts for the rest of the process: the
// mediation SDK for an adult, with its own consent flow, or the second SDK
// for a child, with a fixed no-consent profile. No advertisement is shown in
// the game: TryAd only runs the rating prompt after the 4th and 6th
// combination; interstitials show only from the developer's debug window.
#include "engine/core/WorldLocal.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace zorbel {

class AdvertControl : public engine::Component {
    ENGINE_COMPONENT(AdvertControl, engine::Component)

public:
    static inline thread_local engine::Ref<AdvertControl> Instance;

    enum class ad_context : int32_t { unknown = 0, battle_mode = 1, fuse_creatures = 2 };

    // No banner is ever made, so the layout keeps its bottom line for a screen without one.
    bool banner_ad_height_set = false;

    // The age gate, or at once the ad start when the player answered it before.
    void TryInitAds();
    void CreateAgeGateWindow();
    // Starts the one SDK the stored answer asks for; once per process.
    void OnAgeGateComplete();
    void TryAd(ad_context context);
    // The banner gate: no banner is started.
    void TryInitializeBannerAds();
    // The settings' privacy button.
    void ClickedViewPrivacySettings();
    // For binding: the popup that tells the player the advertising module did not start.
    void ShowUninitializedError();

    static void Reflect(engine::TypeBuilder<AdvertControl>& type);

private:
    // Set once an SDK was started in this process (a restart keeps it).
    static inline engine::WorldLocal<bool> sdk_started{false};
};

}  // namespace zorbel
