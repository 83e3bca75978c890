#pragma once
// Peak memory of a piece of work, measured inside the test by the kernel's
// high-water mark of this process's resident memory, reset just before.
#include <cstddef>
#include <functional>
#include <optional>

namespace zorbel::testing {

// How far resident memory rose above where it stood at the start, at its peak
// while `work` ran, in bytes; none when the system does not let the mark be
// reset (then only the work's own checks count).
std::optional<size_t> PeakMemoryGrowth(const std::function<void()>& work);

inline constexpr size_t kMiB = size_t{1} << 20;

}  // namespace zorbel::testing
