#pragma once
// The rating prompt, asked at most twice in an installation's life: leaving
// the 4th combination's result opens a feedback popup of one to five stars;
// leaving the 6th asks for a store review, for certain after five stars and
// otherwise with the odds `odds_NFS`. The stars go nowhere: five of them only
// make the review request certain. The store's review flow is the platform's
// (engine::PlatformSdks).
#include "engine/scene/Component.h"
#include "engine/sdk/StoreReview.h"

#include <cstdint>
#include <memory>

namespace zorbel {

class RateAppControl : public engine::Component {
    ENGINE_COMPONENT(RateAppControl, engine::Component)

public:
    static inline thread_local engine::Ref<RateAppControl> Instance;

    static constexpr const char* rate_stars_window = "Popup - Rate Stars";
    static constexpr float close_delay = 1;

    // The chance of the review request for a player who gave fewer than five stars.
    float odds_NFS = 0.2f;

    void Init();
    bool AttemptRateScreenPart1();
    // `always_show` (the debug window) shows it every time and writes nothing.
    bool AttemptRateScreenPart2(bool always_show);
    void ShowPopupRate();
    void ShowPopupRate2();
    void ClickedRateStar(int32_t stars);
    void ClickYesOnRate();
    void LaunchReviewScreenAndroid();

    static void Reflect(engine::TypeBuilder<RateAppControl>& type);

private:
    engine::Routine CloseRatePopupAfterDelay();
    engine::Routine ReviewFlow();

    std::shared_ptr<engine::StoreReview> _reviewService;
};

}  // namespace zorbel
