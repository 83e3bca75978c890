#pragma once
// The address of the geolocation lookup, built from two settings: the
// service ("https://host[:port]") and its access key. The key travels in the
// query, so the service must be reached over HTTPS; plain HTTP is taken only
// for a loopback host (the sample host of tests and local play). Neither the
// address nor the key may reach the log: Redact takes both out of any text
// about the request.
#include "engine/core/Result.h"

#include <string>
#include <string_view>

namespace zorbel {

struct GeolocationQuery {
    std::string url;   // the whole request address, key included
    std::string host;  // as written in the setting

    static constexpr const char* kPath = "/json/";
    static constexpr const char* kFields = "fields=status,countryCode,region&key=";

    static engine::Result<GeolocationQuery> Make(std::string_view service, std::string_view access_key);

    // `text` with the host, the key and the address replaced by a neutral word.
    std::string Redact(std::string text, std::string_view access_key) const;
};

}  // namespace zorbel
