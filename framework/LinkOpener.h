#pragma once
// Opens the link tapped inside a popup text in the device's browser. Only
// the game's own pages open: the terms and privacy pages, the community pages
// and the store pages, as the pack's settings name them. A link whose address
// is anything else (a tag that came in with a peer's or a download's text)
// is refused and logged.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace zorbel {

class LinkOpener : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(LinkOpener, engine::Component)

public:
    // The settings that name the game's own pages.
    static constexpr const char* kAllowedPageSettings[] = {
        "terms_page", "privacy_page", "community_page", "community_youtube_page", "community_tiktok_page",
        "android_store_developer_page", "apple_store_developer_page"};

    engine::Ref<engine::Text> text;

    void OnPointerClick(engine::PointerEventData& event) override;

    // Opens `address` when it is one of the game's own pages; false (and logged) otherwise.
    static bool OpenAllowed(const std::string& address);
    static bool IsAllowed(const std::string& address);
    static std::string TermsPage();
    // Opens the page a setting names (the videos popup's buttons).
    void OpenPageSetting(const std::string& setting);
    // The game's page in the device's store; a device without a store opens nothing.
    static void OpenStorePage();

    static void Reflect(engine::TypeBuilder<LinkOpener>& type);

protected:
    void Awake() override;
};

}  // namespace zorbel
