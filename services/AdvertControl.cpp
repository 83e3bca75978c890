/*
 * Chooses which advert service to start from the stored age answer, and asks for an app rating at
 * set points as the player leaves a result. TryInitAds either goes straight on to
 * OnAgeGateComplete or opens the age window first. OnAgeGateComplete starts one service at most
 * once, guarded by sdk_started. The other controls are reached through their Instance, and a
 * missing one turns the step into nothing.
 */
#include "services/AdvertControl.h"

#include "core/ResultEvents.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Text.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "services/AdvertsMediation.h"
#include "services/AdvertsSecondary.h"
#include "services/AgeGate.h"
#include "services/RateAppControl.h"

namespace zorbel {
namespace {

namespace Prefs = engine::PlayerPrefs;

// Looks the control up at each call, since it may not exist when the function is registered below.
void TryAdLeavingResult() {
    if (auto* adverts = AdvertControl::Instance.get()) adverts->TryAd(AdvertControl::ad_context::fuse_creatures);
}

}  // namespace

void AdvertControl::Reflect(engine::TypeBuilder<AdvertControl>& type) {
    type.Method("ClickedViewPrivacySettings", &AdvertControl::ClickedViewPrivacySettings)
        .Method("ShowUninitializedError", &AdvertControl::ShowUninitializedError)
        .Method("TryInitializeBannerAds", &AdvertControl::TryInitializeBannerAds);
}

// Only the key's presence is tested here; its value is read in OnAgeGateComplete.
void AdvertControl::TryInitAds() {
    if (Prefs::HasKey("age_gate")) {
        OnAgeGateComplete();
        return;
    }
    CreateAgeGateWindow();
}

void AdvertControl::CreateAgeGateWindow() {
    auto* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    // The window must be created before GetWindow can find it and its gate be initialised.
    windows->CreateWindow(AgeGate::window_name, WindowControl::window_positioning::right_before_popup);
    engine::GameObject* window = windows->GetWindow(AgeGate::window_name).get();
    if (auto* gate = window ? window->GetComponent<AgeGate>() : nullptr) gate->Init();
}

void AdvertControl::OnAgeGateComplete() {
    if (sdk_started) return;
    sdk_started = true;
    // Any answer other than "is_adult", an empty one included, leads to the secondary service.
    if (Prefs::GetString("age_gate", "") == "is_adult") {
        if (auto* mediation = AdvertsMediation::Instance.get()) mediation->StartMediation();
    } else if (auto* secondary = AdvertsSecondary::Instance.get()) {
        secondary->StartSecondaryAds();
    }
}

// Acts only at exact totals: 4 brings the first rating step and 6 the second, while 5 or 7 does
// nothing. The total is read here, not raised.
void AdvertControl::TryAd(ad_context context) {
    if (context != ad_context::fuse_creatures) return;
    auto* rating = RateAppControl::Instance.get();
    if (rating == nullptr) return;
    const int32_t total_breeds = Prefs::GetInt("total_breeds", 0);
    if (total_breeds == 6) {
        rating->AttemptRateScreenPart2(false);
    } else if (total_breeds == 4) {
        rating->AttemptRateScreenPart1();
    }
}

void AdvertControl::TryInitializeBannerAds() {}

void AdvertControl::ClickedViewPrivacySettings() {
    if (auto* mediation = AdvertsMediation::Instance.get()) mediation->RelaunchPrivacyWindow();
}

void AdvertControl::ShowUninitializedError() {
    auto* popups = PopupController::Instance.get();
    if (popups == nullptr) return;
    std::string body = Translated(
        "The 'MODULE_NAME' module did not start properly. Please restart the game to fix the issue!");
    // Replaced after translating, so every translation must keep MODULE_NAME unchanged.
    engine::ReplaceAll(body, "MODULE_NAME", Translated("Advertising"));
    body += "\n\n" + Translated("If restarting the game does not fix the issue, please restart your phone/tablet");
    popups->ShowPopupNoEscape(Translated("ERROR"), body, PopupController::popup_color::lt_grey);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertControl);
ZORBEL_FOLLOWS_RESULT_EXITS(&zorbel::TryAdLeavingResult);
