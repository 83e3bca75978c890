/*
 * Opens web pages, but for tapped links and named settings only when the address equals one of the
 * pack's page settings. A click finds the link under the pointer and hands it to OpenAllowed,
 * which asks IsAllowed before it opens anything; OpenPageSetting joins at the same point.
 * OpenStorePage chooses its setting by platform and opens the address found there.
 */
#include "framework/LinkOpener.h"

#include "engine/assets/PackSettings.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "framework/LogError.h"

#include <exception>
#include <string>

namespace zorbel {
namespace {

std::string Setting(const char* key) { return engine::PackSettings::Current().GetString(key); }

bool IsWebAddress(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace

void LinkOpener::Reflect(engine::TypeBuilder<LinkOpener>& type) {
    type.Method("OpenPageSetting", &LinkOpener::OpenPageSetting);
}

void LinkOpener::Awake() { text = gameObject().GetComponent<engine::Text>(); }

std::string LinkOpener::TermsPage() { return Setting("terms_page"); }

bool LinkOpener::IsAllowed(const std::string& address) {
    // An empty address fails here, so it can never match a setting that is itself empty.
    if (!IsWebAddress(address)) return false;
    for (const char* key : kAllowedPageSettings) {
        // The whole text must match; even an extra slash at the end is refused.
        if (Setting(key) == address) return true;
    }
    return false;
}

bool LinkOpener::OpenAllowed(const std::string& address) {
    if (!IsAllowed(address)) {
        LogError("ERROR: refused to open a link that is not one of the game's pages (" + address + ")");
        return false;
    }
    engine::Application::OpenURL(address);
    return true;
}

void LinkOpener::OnPointerClick(engine::PointerEventData& event) {
    if (!text) return;
    const auto link = text->FindIntersectingLink(event.position, event.pressEventCamera);
    // A tap beside a link is normal and is not logged.
    if (!link) return;
    OpenAllowed(*link);
}

void LinkOpener::OpenPageSetting(const std::string& setting) { OpenAllowed(Setting(setting.c_str())); }

void LinkOpener::OpenStorePage() {
    try {
        auto& world = engine::World::Current();
        const char* setting = nullptr;
        switch (world.device().platform) {
            case engine::PlatformKind::Android:
                setting = "android_store_developer_page";
                break;
            case engine::PlatformKind::IPhone:
                setting = "apple_store_developer_page";
                break;
            default:
                // Other platforms end quietly, whereas a missing setting on a known one is logged.
                return;
        }
        const std::string page = engine::PackSettings::Current().GetString(setting);
        if (page.empty()) {
            LogError(std::string("ERROR: no ") + setting + " in the settings");
            return;
        }
        world.OpenURL(page);
    } catch (const std::exception& e) {
        // A failure in the lookup or the opening ends here as a log line and does not reach the
        // caller.
        LogError(e.what());
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::LinkOpener);
