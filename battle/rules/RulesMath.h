#pragma once
// Number helpers of the rules. Every truncation the rules make goes through
// TruncateToInt: a float-to-int cast out of range is undefined behaviour in
// C++, and a peer's creature must not be able to trigger it, so out-of-range
// values saturate and NaN gives 0. In range the result is the plain cast.
#include <cstdint>
#include <limits>

namespace zorbel {

template <class Real>
constexpr int32_t TruncateToInt(Real value) {
    constexpr Real lowest = static_cast<Real>(std::numeric_limits<int32_t>::min());
    // 2^31 is exact in float and double; everything below it fits after truncation.
    constexpr Real limit = -lowest;
    if (!(value == value)) return 0;
    if (value >= limit) return std::numeric_limits<int32_t>::max();
    if (value <= lowest) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// a + b without overflow: hit points and damage sums saturate instead.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace zorbel
