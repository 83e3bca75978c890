/*
 * Turns the ids of the record files into the grid's ordered and filtered list of decimal texts.
 * BuildSavedCreatureList pairs the ids with their quick facts, sorts the pairs with the comparison
 * from OrderFor, then either filters them through Matches or appends the files that have no facts.
 * It keeps no state between calls and reads no file.
 */
#include "core/SavedList.h"

#include "engine/text/Text.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace zorbel {
namespace {

using Before = std::function<bool(const animal_quick_facts&, const animal_quick_facts&)>;

Before OrderFor(std::string_view sort_by) {
    // This comparison and those below are strict, as std::stable_sort requires; with <= two equal
    // entries would each claim to come first.
    if (sort_by == "oldest") return [](const auto& a, const auto& b) { return a.date_saved < b.date_saved; };
    if (sort_by == "most_stars") return [](const auto& a, const auto& b) { return a.stars > b.stars; };
    if (sort_by == "least_stars") return [](const auto& a, const auto& b) { return a.stars < b.stars; };
    if (sort_by == "highest_level") return [](const auto& a, const auto& b) { return a.level > b.level; };
    if (sort_by == "lowest_level") return [](const auto& a, const auto& b) { return a.level < b.level; };
    return [](const auto& a, const auto& b) { return a.date_saved > b.date_saved; };
}

bool Matches(const animal_quick_facts& facts, std::string_view phrase) {
    return engine::ContainsIgnoreCase(facts.animal_a, phrase) || engine::ContainsIgnoreCase(facts.animal_b, phrase) ||
           engine::ContainsIgnoreCase(facts.animal_Name, phrase);
}

}  // namespace

std::vector<std::string> BuildSavedCreatureList(std::span<const int32_t> file_ids, const QuickFactsIndex& index,
                                                std::string_view sort_by, std::string_view search_phrase) {
    std::unordered_set<int32_t> files(file_ids.begin(), file_ids.end());
    std::vector<const animal_quick_facts*> known;
    for (const animal_quick_facts& facts : index) {
        // The erase does two jobs: it tells whether the entry has a file, and it leaves in `files`
        // just the ids without an entry. A second entry with the same id finds nothing to erase
        // and is skipped.
        if (files.erase(facts.animal_id) > 0) known.push_back(&facts);
    }
    const Before before = OrderFor(sort_by);
    std::stable_sort(known.begin(), known.end(), [&](const auto* a, const auto* b) { return before(*a, *b); });

    const std::string_view phrase = engine::Trim(search_phrase);
    const bool searching = !phrase.empty();
    std::vector<std::string> ids;
    ids.reserve(file_ids.size());
    for (const animal_quick_facts* facts : known) {
        if (!searching || Matches(*facts, phrase)) ids.push_back(std::to_string(facts->animal_id));
    }
    if (!searching) {
        // The loop goes over file_ids because the set has no order of its own.
        for (int32_t id : file_ids) {
            if (files.contains(id)) ids.push_back(std::to_string(id));
        }
    }
    return ids;
}

}  // namespace zorbel
