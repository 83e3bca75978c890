// The geolocation reply comes from a service on the internet, up to the age
// gate's bound on its size. Any body must read as the gate reads it: the
// members it knows, nothing for JSON that is no object, or an exception the
// gate catches; the members read are the texts the body holds.
#include "fuzz/MaxLength.h"
#include "services/AgeGate.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

ZORBEL_FUZZ_MAX_LENGTH(zorbel::AgeGate::largest_reply)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Reply = zorbel::AgeGate::SimpleLocationResponse;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        const auto reply = Reply::FromJson(body);
        if (!reply) return 0;
        // Written back as the service would and read again, the same members.
        nlohmann::json again = nlohmann::json::object();
        if (reply->status) again["status"] = *reply->status;
        if (reply->countryCode) again["countryCode"] = *reply->countryCode;
        if (reply->region) again["region"] = *reply->region;
        const auto reread = Reply::FromJson(again.dump());
        if (!reread || reread->status != reply->status || reread->countryCode != reply->countryCode ||
            reread->region != reply->region)
            __builtin_trap();
    } catch (const std::exception&) {
        // The gate logs it and asks with the strictest age.
    }
    return 0;
}
