#pragma once
// A table with one row per value of an enumeration numbered 0, 1, 2, ...: row
// i describes value i. Checked at compile time, so a row missing, doubled or
// out of order stops the build.
#include <array>
#include <cstddef>

namespace engine {

// `last` is the enumeration's last value; `kind` the row's member naming its value.
template <class Row, std::size_t N, class Enum>
constexpr bool HoldsARowPerValue(const std::array<Row, N>& rows, Enum Row::*kind, Enum last) {
    if (N != static_cast<std::size_t>(last) + 1) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].*kind != static_cast<Enum>(i)) return false;
    }
    return true;
}

}  // namespace engine
