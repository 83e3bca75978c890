#pragma once
// The order of the saved creatures' grid: the ids of the record files, ordered
// by the player's "sort_by" through their quick facts and filtered by the
// search phrase. Plain code; the hub builds the grid's list with it.
#include "core/QuickFacts.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

// The ids, as decimal texts, of the files `file_ids` (in listing order):
// those with an index entry first, stably sorted by `sort_by` ("oldest",
// "most_stars", "least_stars", "highest_level", "lowest_level"; any other
// value, "newest" among them, the latest save first), ties in the index's
// order. A search phrase that is not blank (trimmed, case ignored) keeps the
// entries whose animal_a, animal_b or name contains it and leaves out the
// files without an entry; without one those files follow, in listing order.
// Index entries without a file are not listed.
std::vector<std::string> BuildSavedCreatureList(std::span<const int32_t> file_ids, const QuickFactsIndex& index,
                                                std::string_view sort_by, std::string_view search_phrase);

}  // namespace zorbel
