/*
 * Turns the table's text into a map of ages by key and a separate list of every accepted age. A
 * located device goes through the map, trying "US-CA", then "US-ALL", then the floor of 13; an
 * unlocated one gets the largest age in the list.
 */
#include "services/AgeTable.h"

#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <algorithm>

namespace zorbel {

AgeTable AgeTable::Parse(std::string_view text) {
    AgeTable table;
    size_t start = 0;
    while (start <= text.size()) {
        // The clamp turns npos into the text's length, so a last line without a newline is still
        // read; "\r\n" just yields an extra empty line.
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) continue;
        const std::optional<int32_t> age = engine::ParseInt32(engine::Trim(line.substr(equals + 1)));
        if (!age) continue;
        table.ages_.insert_or_assign(std::string(engine::Trim(line.substr(0, equals))), *age);
        // Keeps overwritten ages too: "US-CA=18" followed by "US-CA=16" answers 16 for the region
        // but 18 as the maximum.
        table.every_age_.push_back(*age);
    }
    return table;
}

int32_t AgeTable::CountrySpecificAge(std::string_view country_code, std::string_view region_code) const {
    const std::string country(country_code);
    if (auto region = ages_.find(country + "-" + std::string(region_code)); region != ages_.end()) return region->second;
    if (auto whole = ages_.find(country + "-ALL"); whole != ages_.end()) return whole->second;
    return kLowestAge;
}

int32_t AgeTable::MaximumAge() const {
    int32_t strictest = kLowestAge;
    for (int32_t age : every_age_) strictest = std::max(strictest, age);
    return strictest;
}

}  // namespace zorbel
