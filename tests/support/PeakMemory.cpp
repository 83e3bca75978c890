/*
 * Measures by setting the kernel's peak mark back to the present size, noting resident memory,
 * running the work and reading the peak.
 */
#include "tests/support/PeakMemory.h"

#include <fstream>
#include <string>

namespace zorbel::testing {
namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes.
std::optional<size_t> StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) != 0) continue;
        // stoull skips the blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048 * 1024 =
        // 2097152 bytes.
        return std::stoull(line.substr(field.size())) * 1024;
    }
    return std::nullopt;
}

bool ResetHighWaterMark() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

}  // namespace

std::optional<size_t> PeakMemoryGrowth(const std::function<void()>& work) {
    const bool reset = ResetHighWaterMark();
    const std::optional<size_t> before = StatusBytes("VmRSS:");
    work();
    const std::optional<size_t> peak = StatusBytes("VmHWM:");
    if (!reset || !before || !peak) return std::nullopt;
    // The sizes are unsigned, so a peak below the start would wrap round without this test.
    return *peak > *before ? *peak - *before : 0;
}

}  // namespace zorbel::testing
