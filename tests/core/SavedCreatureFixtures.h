#pragma once
// Saved creatures for the store's tests: stats with the keys a saved creature
// carries, a small real picture, and a store over a temporary data folder on a
// pinned date.
#include "battle/rules/CreatureStats.h"
#include "core/SavedCreatureStore.h"
#include "engine/text/DateTime.h"
#include "tests/content/PictureFixtures.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorbel::fixtures {

struct SavedCreatureSpec {
    std::string name = "Blorp";
    int32_t stars = 5;
    int32_t level = 1;
    std::string animal_a = "cat";
    std::string animal_b = "dog";
    std::string date_saved = "3/14/2024 9:26:53 AM";
};

inline CreatureStats SavedCreatureStats(const SavedCreatureSpec& spec = {}) {
    CreatureStats stats;
    stats.Set("Name", spec.name);
    stats.Set("Stars", std::to_string(spec.stars));
    stats.Set("Facts", spec.name + " likes naps.");
    stats.Set("Date Saved", spec.date_saved);
    stats.Set("animal_a", spec.animal_a);
    stats.Set("animal_b", spec.animal_b);
    stats.Set("level", std::to_string(spec.level));
    stats.Set("curr_exp", "0");
    stats.Set("next_exp", "5");
    return stats;
}

inline const std::vector<uint8_t>& SmallPicture() {
    static const std::vector<uint8_t> picture = StripedPng(4, 3);
    return picture;
}

// 1 June 2024, 12:00, the moment every store of the tests lives in.
inline engine::DateTime PinnedNow() { return *engine::DateTime::FromParts(2024, 6, 1, 12, 0, 0); }

inline SavedCreatureStore MakeStore(const std::filesystem::path& data, std::vector<std::string>* log = nullptr) {
    SavedCreatureStore::Options options;
    options.data_folder = data;
    options.log = [log](const std::string& line) {
        if (log) log->push_back(line);
    };
    options.now = PinnedNow;
    SavedCreatureStore store(std::move(options));
    (void)store.CreateFolders();
    return store;
}

}  // namespace zorbel::fixtures
