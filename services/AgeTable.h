#pragma once
// The shipped age table "age_info": the minimum age to play, per country and
// region ("US-CA=16") or per whole country ("US-ALL=13"). One entry a line,
// "#" in the first column starts a comment, and a line that is not exactly
// "key=integer" is skipped; a later line for the same key wins. Codes are
// compared exactly as the geolocation service writes them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class AgeTable {
public:
    // The youngest minimum age ever asked for, whatever the table says.
    static constexpr int32_t kLowestAge = 13;

    static AgeTable Parse(std::string_view text);

    // For a located device: its region's line, else its country's, else 13.
    int32_t CountrySpecificAge(std::string_view country_code, std::string_view region_code) const;
    // For a device that was not located: the strictest age of every valid
    // line, and never less than 13.
    int32_t MaximumAge() const;

    const std::map<std::string, int32_t, std::less<>>& ages() const { return ages_; }

private:
    std::map<std::string, int32_t, std::less<>> ages_;
    std::vector<int32_t> every_age_;  // one per valid line, duplicates included
};

}  // namespace zorbel
