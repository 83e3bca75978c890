#pragma once
// Stats maps as JSON objects for zorbel-tool, keys in the map's own order.
#include "core/CreatureStats.h"

#include <nlohmann/json.hpp>

#include <string>

namespace zorbel::tool {

inline nlohmann::ordered_json StatsToJson(const CreatureStats& stats) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : stats) object[key] = value;
    return object;
}

// Stored text may hold bytes that are not UTF-8: show them as U+FFFD rather
// than fail the whole dump.
inline std::string ToText(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace zorbel::tool
