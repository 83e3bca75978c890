#pragma once
// A count the player earns (tokens, days in a row) as the game reads and
// grows it. The store is outside input: a damaged count below 0 reads as
// none, so that what is earned next counts from 0, and a count at the top of
// its range stays there instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace zorbel {

inline int32_t CountAsStored(int32_t stored) { return std::max(stored, 0); }

// `count` is one read through CountAsStored; `n` is 0 or more.
inline int32_t CountPlus(int32_t count, int32_t n) {
    return count > std::numeric_limits<int32_t>::max() - n ? std::numeric_limits<int32_t>::max() : count + n;
}

}  // namespace zorbel
