/*
 * Passes each debug button on to the singleton that owns the feature. The singleton is looked up
 * at the press itself, so a press while it is unbound does nothing. Reflect publishes the handlers
 * by name.
 */
#include "services/DebugButtons.h"

#include "services/AdvertsMediation.h"
#include "services/AdvertsSecondary.h"
#include "services/RateAppControl.h"

namespace zorbel {

void DebugButtons::Reflect(engine::TypeBuilder<DebugButtons>& type) {
    type.Method("PressViewMediationDebugger", &DebugButtons::PressViewMediationDebugger)
        .Method("PressShowAdMediation", &DebugButtons::PressShowAdMediation)
        .Method("PressShowAdSecondary", &DebugButtons::PressShowAdSecondary)
        .Method("PressViewReviewScreen", &DebugButtons::PressViewReviewScreen);
}

void DebugButtons::PressViewMediationDebugger() {
    if (auto* ads = AdvertsMediation::Instance.get()) ads->ShowMediationDebugger();
}

void DebugButtons::PressShowAdMediation() {
    if (auto* ads = AdvertsMediation::Instance.get()) ads->ShowInterstitial();
}

void DebugButtons::PressShowAdSecondary() {
    if (auto* ads = AdvertsSecondary::Instance.get()) ads->ShowInterstitial();
}

void DebugButtons::PressViewReviewScreen() {
    // True passes over both the odds and the "showed_review2_screen" entry, so the popup opens at
    // every press and the player's own request stays unspent.
    if (auto* rating = RateAppControl::Instance.get()) rating->AttemptRateScreenPart2(true);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::DebugButtons);
