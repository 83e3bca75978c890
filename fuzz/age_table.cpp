// The age table "age_info" is a text file of the pack, shipped but read by
// rules that must hold for any text. Any text must give a table whose
// strictest age is at least the lowest age ever asked for and every age it
// holds, and whose country and region lines are found by the lookup a
// located device makes.
#include "fuzz/MaxLength.h"
#include "services/AgeTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The shipped table is under 1 KiB; a line for every country and region.
ZORBEL_FUZZ_MAX_LENGTH(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zorbel::AgeTable;
    const AgeTable table = AgeTable::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const int32_t strictest = table.MaximumAge();
    if (strictest < AgeTable::kLowestAge) __builtin_trap();
    for (const auto& [key, age] : table.ages()) {
        if (age > strictest) __builtin_trap();
        const size_t dash = key.find('-');
        if (dash == std::string_view::npos) continue;
        const std::string_view country = std::string_view(key).substr(0, dash);
        if (table.CountrySpecificAge(country, std::string_view(key).substr(dash + 1)) != age) __builtin_trap();
    }
    (void)table.CountrySpecificAge("", "");
    return 0;
}
