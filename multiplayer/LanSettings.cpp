/*
 * Turns the pack's text settings into checked ports and addresses. Read takes the ports first,
 * then the two optional addresses, then the presence targets, and stops at the first value that
 * does not parse, so a caller gets complete settings or an error. The small readers each check one
 * kind of value and name its key through Bad.
 */
#include "multiplayer/LanSettings.h"

#include "engine/assets/PackSettings.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

namespace zorbel {
namespace {

engine::Error Bad(const char* key, const std::string& value, const std::string& why) {
    return engine::Error{std::string("setting ") + key + " = \"" + value + "\": " + why};
}

engine::Result<uint16_t> ReadPort(const engine::PackSettings& pack, const char* key, uint16_t fallback) {
    if (!pack.Has(key)) return fallback;
    // The pack may hold a number; the command line always gives text.
    std::string text = pack.GetString(key);
    // The default of -1 fails the range check below, so a key that is present but holds neither
    // text nor a number is an error, not the fallback.
    if (text.empty()) text = std::to_string(pack.GetInt(key, -1));
    auto port = engine::ParseInt32(text);
    if (!port || *port < 1 || *port > 65535) return Bad(key, text, "not a port from 1 to 65535");
    return static_cast<uint16_t>(*port);
}

engine::Result<uint32_t> ReadAddress(const char* key, const std::string& text) {
    auto address = engine::Ipv4Endpoint::ParseAddress(engine::Trim(text));
    if (!address) return Bad(key, text, "not a dotted decimal IPv4 address");
    return *address;
}

engine::Result<engine::Ipv4Endpoint> ReadTarget(const char* key, std::string_view text) {
    // Trimming each entry allows spaces around the commas of the list.
    const std::string_view target = engine::Trim(text);
    const size_t colon = target.rfind(':');
    if (colon == std::string_view::npos) return Bad(key, std::string(target), "a target is address:port");
    auto address = engine::Ipv4Endpoint::ParseAddress(target.substr(0, colon));
    auto port = engine::ParseInt32(target.substr(colon + 1));
    if (!address || !port || *port < 1 || *port > 65535) return Bad(key, std::string(target), "a target is address:port");
    return engine::Ipv4Endpoint{*address, static_cast<uint16_t>(*port)};
}

}  // namespace

engine::Result<LanSettings> LanSettings::Read(const engine::PackSettings& pack) {
    LanSettings settings;
    // The ports come before the targets because the default broadcast target uses the discovery
    // port just read.
    ZORBEL_TRY_ASSIGN(auto discovery, ReadPort(pack, "lan_discovery_port", kDiscoveryPort));
    ZORBEL_TRY_ASSIGN(auto direct, ReadPort(pack, "lan_direct_port", kDirectCommunicationPort));
    settings.discovery_port = discovery;
    settings.direct_port = direct;

    // Empty text counts as unset and leaves the default.
    if (const std::string bind = pack.GetString("lan_bind_address"); !bind.empty()) {
        ZORBEL_TRY_ASSIGN(auto address, ReadAddress("lan_bind_address", bind));
        settings.bind_address = address;
    }
    if (const std::string own = pack.GetString("lan_own_address"); !own.empty()) {
        ZORBEL_TRY_ASSIGN(auto address, ReadAddress("lan_own_address", own));
        settings.own_address = address;
    }
    const std::string targets = pack.GetString("lan_presence_targets");
    if (engine::IsEmptyOrWhiteSpace(targets)) {
        settings.presence_targets = {{engine::Ipv4Endpoint::broadcast_address, settings.discovery_port}};
        return settings;
    }
    std::string_view rest = targets;
    while (true) {
        const size_t comma = rest.find(',');
        // Without a comma, substr takes all that is left. A trailing comma leaves an empty last
        // entry, which is refused for want of a colon.
        ZORBEL_TRY_ASSIGN(auto target, ReadTarget("lan_presence_targets", rest.substr(0, comma)));
        settings.presence_targets.push_back(target);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return settings;
}

}  // namespace zorbel
