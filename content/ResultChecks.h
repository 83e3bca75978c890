#pragma once
// The checks a combination's downloaded files must pass before the result is
// shown: the seeds its stats text carries and the limits of its video. Plain
// functions; the content service logs what they report.
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"
#include "engine/io/Files.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

// Item `index` of the stats' "seeds" entry (split at every comma, empty items
// kept), trimmed; an empty item is "". A map without "seeds", an empty entry
// and an index past the last item are errors that say which.
engine::Result<std::string> ExtractSeeds(const CreatureStats& stats, int index);

inline constexpr size_t kMaxVideoBytes = 350000;

// The size, length (7 s), frame (544 x 544) and codec ("hvc1") limits every
// downloaded video must meet: one "DANGER!" line per failed limit, each ending
// "for " + `whose`. A video whose boxes cannot be read fails the length, frame
// and codec limits.
std::vector<std::string> VideoLimitFailures(const engine::Bytes& video, std::string_view whose);

// Every check of a result video, each on its own: its middle bytes against
// `seed`, then the limits. Empty when the video may be kept.
std::vector<std::string> ResultVideoFailures(const engine::Bytes& video, std::string_view seed, std::string_view pair);

// Why the stats of a result cannot make a creature, or nothing when they can:
// "seeds" must be there and "Stars" a whole number from 1 to 22.
std::optional<std::string> ResultStatsProblem(const CreatureStats& stats);

inline constexpr int kMinStars = 1;
inline constexpr int kMaxStars = 22;

}  // namespace zorbel
