/*
 * Finds the minimum age for the player's place, asks the age question and passes the answer on to
 * the terms and the ad start. Init picks the entry point from the stored preferences: look up the
 * location, ask at once, or close because the answer is there. The lookup runs as a routine that
 * polls an HTTP request each frame, turns the reply into an age through the age table, stores it
 * and then shows the question. PressYes and PressNo store the answer before CloseWindow, which
 * tells AdvertControl and destroys the window. Meanwhile Update keeps the gate just below the
 * popup.
 */
#include "services/AgeGate.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/PackSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Text.h"
#include "framework/AssetContract.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "services/AdvertControl.h"
#include "services/AgeTable.h"
#include "services/GeolocationQuery.h"

#include <nlohmann/json.hpp>

namespace zorbel {
namespace {

namespace Prefs = engine::PlayerPrefs;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// A missing table, a failed load and a failed parse all come back as an error, which
// GetLocationData answers with the fixed fallback age. The table is loaded and parsed on each
// call; nothing is kept here, as one lookup needs it once.
engine::Result<AgeTable> ReadAgeTable() {
    engine::AssetStore* store = engine::AssetStore::Current();
    if (store == nullptr || !store->catalog().Contains(AgeGate::age_table_key)) {
        return engine::Error{"the age table \"age_info\" is missing"};
    }
    auto text = store->LoadNow<engine::TextAsset>(AgeGate::age_table_key);
    if (!text) return engine::Error{text.error().message};
    return AgeTable::Parse((*text)->text);
}

// The type is tested first because get<std::string>() throws on a number or null. A reply with
// "region": 5 thus counts as having no region, and its country can still be used.
std::optional<std::string> TextMember(const nlohmann::json& record, const char* name) {
    auto member = record.find(name);
    if (member == record.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

}  // namespace

// The template's parts are tied to the fields and methods by these texts, so renaming a member
// here means keeping its text or changing the template with it.
void AgeGate::Reflect(engine::TypeBuilder<AgeGate>& type) {
    type.Field("obj_yes_no", &AgeGate::obj_yes_no)
        .Field("obj_loading_spinner", &AgeGate::obj_loading_spinner)
        .Field("text_header", &AgeGate::text_header)
        .Field("text_body", &AgeGate::text_body)
        .Field("text_yes", &AgeGate::text_yes)
        .Field("text_no", &AgeGate::text_no)
        .Field("window_bg", &AgeGate::window_bg)
        .Field("secondary_black_bg", &AgeGate::secondary_black_bg)
        .Method("PressYes", &AgeGate::PressYes)
        .Method("PressNo", &AgeGate::PressNo)
        .Method("AdjustWindowHeight", &AgeGate::AdjustWindowHeight);
}

std::optional<AgeGate::SimpleLocationResponse> AgeGate::SimpleLocationResponse::FromJson(std::string_view body) {
    const nlohmann::json record = nlohmann::json::parse(body);
    if (!record.is_object()) return std::nullopt;
    // The values are given in the order in which the struct declares its fields. All three are
    // optional strings, so a swap would still compile.
    return SimpleLocationResponse{TextMember(record, "status"), TextMember(record, "countryCode"),
                                  TextMember(record, "region")};
}

void AgeGate::Init() {
    if (auto* translations = TranslationControl::Instance.get()) translations->TryResolveLanguageViaLocale();
    SetText(text_header, Translated("Terms & Conditions"));
    // The minimum age is tested before the answer: without a stored age the lookup runs even if an
    // answer exists. With both stored, CloseWindow is still called, because it is also what starts
    // the ads in this run.
    if (!Prefs::HasKey("age_gate_min_age")) {
        DetermineLocation();
    } else if (Prefs::HasKey("age_gate")) {
        CloseWindow();
    } else {
        // The lookup ended in an earlier run that stopped before the answer.
        ShowAgeAsk();
    }
}

void AgeGate::DetermineLocation() {
    // The buttons stay hidden during the lookup, so no answer can be given before the age it
    // refers to is known.
    SetActive(obj_yes_no, false);
    SetActive(obj_loading_spinner, true);
    SetText(text_body, Translated("Loading - please wait"));
    AdjustWindowHeight();
    StartRoutine(GetLocationData());
}

engine::Routine AgeGate::GetLocationData() {
    const double startTime = engine::Time::time();
    bool got_country_and_region = false;
    std::string country_code_trimmed = "N/A";
    std::string region_trimmed = "N/A";

    const engine::PackSettings& settings = engine::PackSettings::Current();
    const std::string key = settings.GetString("geolocation_key");
    const engine::Result<GeolocationQuery> query = GeolocationQuery::Make(settings.GetString("geolocation_service"), key);
    std::shared_ptr<engine::HttpRequest> request;
    if (query) {
        if (!location_client) location_client = std::make_unique<engine::HttpClient>();
        request = location_client->Get(query->url, largest_reply);
    }

    bool timed_out = false;
    while (request) {
        // Polled before the state and the clock are tested, so a reply that is complete in the
        // very frame that passes the limit is still used.
        location_client->Poll();
        if (request->body_state() != engine::HttpTaskState::running) break;
        if (engine::Time::time() - startTime > timeout) {
            engine::Debug::LogWarning("Request timed out after " + std::to_string(static_cast<int>(timeout)) + " seconds.");
            timed_out = true;
            break;
        }
        co_await engine::NextFrame();
    }

    // From here on each failure only logs and leaves got_country_and_region false, which leads to
    // LoadMaximumAge below. A timeout has already been logged in the loop.
    if (!query) {
        engine::Debug::LogError("IP-API request error: " + query.error().message);
    } else if (!timed_out) {
        if (request->body_state() != engine::HttpTaskState::completed) {
            // The query is built from the key, so the client's error text goes through Redact with
            // that key before it is logged. A new log line that could quote the URL needs the
            // same.
            engine::Debug::LogError("IP-API request error: " + query->Redact(request->error(), key));
        } else if (request->status() < 200 || request->status() >= 300) {
            const std::string& reason = request->reason_phrase();
            engine::Debug::LogError("IP-API request error: HTTP " + std::to_string(request->status()) +
                                    (reason.empty() ? "" : " " + reason));
        } else {
            // Parsing throws on malformed JSON. The handler keeps the exception inside the
            // routine, so the question still appears.
            try {
                const auto& body = request->body();
                const auto record = SimpleLocationResponse::FromJson(std::string_view(
                    reinterpret_cast<const char*>(body.data()), body.size()));
                const std::string country =
                    record && record->countryCode ? std::string(engine::Trim(*record->countryCode)) : "";
                // Located only with a country to look up: any other reply is
                // treated like every failure, with the strictest age.
                if (!record || record->status != "success" || country.empty()) {
                    engine::Debug::LogWarning("IP-API query failed or JSON parse error.");
                } else {
                    // Only the country is required. A successful reply with countryCode "DE" and
                    // no region logs an error, keeps "N/A" as the region and still looks up the
                    // age for "DE".
                    got_country_and_region = true;
                    country_code_trimmed = country;
                    if (record->region) {
                        region_trimmed = std::string(engine::Trim(*record->region));
                    } else {
                        engine::Debug::LogError("Exception while handling IP-API response: the reply has no region");
                    }
                    engine::Debug::LogDebug("Country Code: " + country_code_trimmed);
                    engine::Debug::LogDebug("Region:       " + region_trimmed);
                }
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("Exception while handling IP-API response: ") + e.what());
            }
        }
    }
    // After a timeout the request is still running, so it is cancelled before the pointer to it is
    // dropped.
    if (request && request->body_state() == engine::HttpTaskState::running) location_client->Cancel(*request);
    request.reset();

    const engine::Result<int32_t> age =
        got_country_and_region ? LoadCountrySpecificAge(country_code_trimmed, region_trimmed) : LoadMaximumAge();
    if (!age) engine::Debug::LogError("Error while loading age data: " + age.error().message);
    // Stored after failures too: the presence of this key makes Init skip the lookup, so a later
    // run asks with the same age. If the table gave no age, the value is 20.
    Prefs::SetInt("age_gate_min_age", age ? *age : age_when_table_unreadable);
    Prefs::SetString("country_code", country_code_trimmed);
    Prefs::SetString("region", region_trimmed);
    // A failed save is logged and does not hold back the question.
    if (engine::Status saved = Prefs::Save(); !saved) {
        engine::Debug::LogError("The age gate could not save its answer: " + saved.error().message);
    }
    ShowAgeAsk();
}

engine::Result<int32_t> AgeGate::LoadCountrySpecificAge(std::string_view country_code, std::string_view region_code) {
    ZORBEL_TRY_ASSIGN(AgeTable table, ReadAgeTable());
    return table.CountrySpecificAge(country_code, region_code);
}

engine::Result<int32_t> AgeGate::LoadMaximumAge() {
    ZORBEL_TRY_ASSIGN(AgeTable table, ReadAgeTable());
    return table.MaximumAge();
}

void AgeGate::ShowAgeAsk() {
    // Both callers come here with the age already stored, so the default only covers a missing
    // key.
    const int32_t age = Prefs::GetInt("age_gate_min_age", AgeTable::kLowestAge);
    // The translated questions carry the age as the digits "13".
    std::string question = Translated("Are you at least 13 years old?");
    // With a stored age of 16, the English text becomes "Are you at least <b>16</b> years old?". A
    // translation without the digits "13" would show no age at all, so translators must keep them.
    engine::ReplaceAll(question, "13", "<b>" + std::to_string(age) + "</b>");
    SetText(text_yes, Translated("YES"));
    SetText(text_no, Translated("NO"));
    SetActive(obj_yes_no, true);
    SetActive(obj_loading_spinner, false);
    SetText(text_body, question);
    AdjustWindowHeight();
}

void AgeGate::PressYes() {
    // The answer has to be stored before CloseWindow, since the ad start chooses its SDK by the
    // stored value. YES also records the terms as accepted, without showing them.
    Prefs::SetString("age_gate", "is_adult");
    if (engine::Status saved = Prefs::Save(); !saved) engine::Debug::LogError(saved.error().message);
    if (auto* popups = PopupController::Instance.get()) popups->WriteAcceptedTerms();
    CloseWindow();
}

void AgeGate::PressNo() {
    Prefs::SetString("age_gate", "is_child");
    if (engine::Status saved = Prefs::Save(); !saved) engine::Debug::LogError(saved.error().message);
    // The terms in the wording for a child; its CONTINUE records the acceptance,
    // and it stays once the gate is gone.
    if (auto* popups = PopupController::Instance.get()) popups->ActuallyShowTermsAndConditions();
    CloseWindow();
}

// The ads are started first and the window goes last: destroying it takes this component along, so
// nothing may be added after that call.
void AgeGate::CloseWindow() {
    if (auto* adverts = AdvertControl::Instance.get()) adverts->OnAgeGateComplete();
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(window_name);
}

void AgeGate::AdjustWindowHeight() { StartRoutine(DelayedAdjustWindowHeight()); }

engine::Routine AgeGate::DelayedAdjustWindowHeight() {
    // The body's new text is laid out by the end of this frame.
    co_await engine::EndOfFrame();
    if (window_bg && text_body) {
        // The width is fixed and the height follows the text: a body 200 high gives 200 + 472 =
        // 672.
        window_bg->SetSizeDelta({window_width, text_body->renderedHeight() + window_height_beyond_body});
    }
}

void AgeGate::Update() {
    KeepBelowPopupOnly();
    // While a popup is open above the gate only its backdrop dims the screen.
    auto* popups = PopupController::Instance.get();
    if (popups && popups->black_fade && secondary_black_bg) {
        const bool popup_dims = popups->black_fade->gameObject().activeInHierarchy();
        // The backdrop should be active exactly when the popup does not dim, so equal values mean
        // it is wrong. With a popup open and the backdrop active, both are true and it is switched
        // off; in the next frame they differ and nothing is set.
        if (secondary_black_bg->activeSelf() == popup_dims) secondary_black_bg->SetActive(!popup_dims);
    }
}

void AgeGate::KeepBelowPopupOnly() {
    // Screens that open while the gate waits for its answer (the menu, once
    // start-up finishes) are placed below the popup too: the gate stays on
    // top of them, so nothing but a popup covers the question.
    auto* windows = WindowControl::Instance.get();
    engine::GameObject* popup = windows ? windows->popup_obj.get() : nullptr;
    // Sibling indexes can be compared only under the same parent, so with any other parent the
    // order is left alone.
    if (popup == nullptr || popup->parent() != gameObject().parent()) return;
    const int popup_index = popup->GetSiblingIndex();
    const int own_index = gameObject().GetSiblingIndex();
    // With the gate at 3 and the popup at 6, 3 < 5 holds and the gate moves to 5, right before the
    // popup. Once there the test fails, so the order is not written again every frame. A gate
    // already above the popup is not moved.
    if (own_index < popup_index - 1) gameObject().SetSiblingIndex(popup_index - 1);
}

// Names the window and the table through the same constants the code uses, so a changed name or
// path stays in step with this contract.
ZORBEL_ASSET_CONTRACT(AgeGate) {
    contract.Window(AgeGate::window_name, {.components = {"AgeGate"}});
    contract.Asset(AgeGate::age_table_key);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AgeGate);
