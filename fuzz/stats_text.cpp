// Stats texts come from the content host. Parsing twice into the same map also
// walks the append path of repeated keys.
#include "content/StatsText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zorbel::CreatureStats stats;
    zorbel::ParseAndInjectStatsString(stats, text);
    zorbel::ParseAndInjectStatsString(stats, text);
    for (const auto& [key, value] : stats) {
        if (key.empty()) __builtin_trap();
    }
    return 0;
}
