#pragma once
// The age gate: asked once per installation, before any ad SDK starts. It
// locates the device by its address (a keyed geolocation lookup, polled once
// per frame, given up after 4 s of game time), looks up the minimum age for
// the country and region in the shipped age table, and asks whether the
// player is at least that old. The answer decides the ad SDK and its consent
// (AdvertControl) and the wording of the terms. Every failure of the lookup
// ends in the question, with the strictest age of the table.
#include "engine/core/Result.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel {

class AgeGate : public engine::Component {
    ENGINE_COMPONENT(AgeGate, engine::Component)

public:
    static constexpr const char* window_name = "Age Gate";
    static constexpr const char* age_table_key = "Assets/TextFiles/age_info.txt";
    static constexpr float timeout = 4;
    // A reply holds three short texts; anything longer is not the service's.
    static constexpr size_t largest_reply = 16 * 1024;
    // The minimum age when the table cannot be read (or is missing).
    static constexpr int32_t age_when_table_unreadable = 20;
    static constexpr float window_width = 700;
    static constexpr float window_height_beyond_body = 472;

    // The reply's members the gate reads; a member that is missing (or no
    // text) stays empty.
    struct SimpleLocationResponse {
        std::optional<std::string> status;
        std::optional<std::string> countryCode;
        std::optional<std::string> region;

        // Nothing when the body is JSON but no object; throws on malformed JSON.
        static std::optional<SimpleLocationResponse> FromJson(std::string_view body);
    };

    // Parts of the window (set in the template).
    engine::Ref<engine::GameObject> obj_yes_no;
    engine::Ref<engine::GameObject> obj_loading_spinner;
    engine::Ref<engine::Text> text_header;
    engine::Ref<engine::Text> text_body;
    engine::Ref<engine::Text> text_yes;
    engine::Ref<engine::Text> text_no;
    engine::Ref<engine::RectTransform> window_bg;
    engine::Ref<engine::GameObject> secondary_black_bg;

    void Init();
    void DetermineLocation();
    static engine::Result<int32_t> LoadCountrySpecificAge(std::string_view country_code, std::string_view region_code);
    static engine::Result<int32_t> LoadMaximumAge();
    void ShowAgeAsk();
    void PressYes();
    void PressNo();
    void CloseWindow();
    void AdjustWindowHeight();

    // The lookup's own client, made with the first lookup (tests may let its
    // polls wait for loopback answers).
    std::unique_ptr<engine::HttpClient> location_client;

    static void Reflect(engine::TypeBuilder<AgeGate>& type);

protected:
    void Update() override;

private:
    engine::Routine GetLocationData();
    engine::Routine DelayedAdjustWindowHeight();
    void KeepBelowPopupOnly();
};

}  // namespace zorbel
