/*
 * Builds the lookup's request address from the service setting and the key, and removes both from
 * text about the request. Make trims the setting, checks scheme and host, then appends path,
 * fields and encoded key. Redact needs the same key passed in again, because the struct holds it
 * only inside url.
 */
#include "services/GeolocationQuery.h"

#include "engine/text/Text.h"

#include <cctype>

namespace zorbel {
namespace {

bool IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// The host of "scheme://host[:port][/]", or "" when the text is no such address.
std::string_view HostOf(std::string_view rest) {
    // Only trailing slashes may follow the host: "a.b//" passes, while "a.b/x" is refused because
    // its slash comes before the last other character. Text of slashes alone is refused too, as
    // npos exceeds every index.
    if (rest.empty() || rest.find_first_of("/?#@ ") < rest.find_last_not_of('/')) return {};
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // Brackets are handled first, since an IPv6 host has colons of its own: "[::1]:80" gives
    // "[::1]".
    if (rest.starts_with('[')) {
        const size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string_view() : rest.substr(0, close + 1);
    }
    return rest.substr(0, rest.find(':'));
}

// Letters and digits stay; anything else a key might hold is percent-encoded.
std::string EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned, so that bytes above 127 are valid for isalnum and index kHex correctly.
    for (unsigned char c : value) {
        if (std::isalnum(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

}  // namespace

engine::Result<GeolocationQuery> GeolocationQuery::Make(std::string_view service, std::string_view access_key) {
    service = engine::Trim(service);
    const bool https = service.starts_with("https://");
    const bool http = service.starts_with("http://");
    if (!https && !http) return engine::Error{"the geolocation service is not set to an https address"};
    const std::string_view host = HostOf(service.substr(https ? 8 : 7));
    if (host.empty()) return engine::Error{"the geolocation service's address is malformed"};
    if (http && !IsLoopbackHost(host)) return engine::Error{"the geolocation service must be reached over https"};
    while (service.ends_with('/')) service.remove_suffix(1);
    return GeolocationQuery{std::string(service) + kPath + "?" + kFields + EncodeQueryValue(access_key), std::string(host)};
}

std::string GeolocationQuery::Redact(std::string text, std::string_view access_key) const {
    // The whole address goes first; with the key or host replaced earlier, url would no longer
    // match.
    engine::ReplaceAll(text, url, "(the geolocation service)");
    engine::ReplaceAll(text, EncodeQueryValue(access_key), "(key)");
    if (!access_key.empty()) engine::ReplaceAll(text, access_key, "(key)");
    engine::ReplaceAll(text, host, "(the geolocation service)");
    return text;
}

}  // namespace zorbel
