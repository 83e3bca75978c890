#pragma once
// The recent results of this run: the last three regular results, each with a
// copy of its video, so that a player combining the same pair again and again
// (hoping for a shiny one) is served without downloading it again. Shiny
// results are never kept. The copies live in "ShinyHunterVid", which the
// content service empties at every start.
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

namespace zorbel {

struct ShinyHunterCacheEntry {
    // The result's picture, its stats as downloaded (before the reveal added
    // its date and pick order), and the picture's file.
    std::shared_ptr<engine::Sprite> image_sprite;
    CreatureStats stats;
    std::vector<uint8_t> mini_image_bytes;
    // The pair in the order it was picked. The stats leave it out, so that a
    // hit gives the new creature its own "animal_a" and "animal_b".
    std::string animal_a;
    std::string animal_b;
    // The full path of the entry's copy of the result video.
    std::string video_url;
};

class ShinyHunterCache {
public:
    static constexpr size_t kMaxEntries = 3;
    using LogSink = std::function<void(std::string)>;

    explicit ShinyHunterCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }

    // Most recently used first.
    const std::list<ShinyHunterCacheEntry>& entries() const { return entries_; }

    // The entry of the pair, picked in either order, moved to the front; null when there is none.
    const ShinyHunterCacheEntry* Find(std::string_view a, std::string_view b);

    // Keeps a regular result with a copy of `result_video` (the entry's
    // video_url is set to it), unless its pair is there already or the copy
    // fails; the least recently used of four entries goes, with its picture
    // and its copy. True when kept.
    bool Add(ShinyHunterCacheEntry entry, const std::filesystem::path& result_video, const LogSink& log);

    // "shiny_vid_" + the smallest number from 1 not taken by a file of the
    // folder (names matched without regard to case) + ".mp4".
    std::string GetUniqueShinyVideoFileName() const;

private:
    std::list<ShinyHunterCacheEntry>::iterator Match(std::string_view a, std::string_view b);

    std::filesystem::path folder_;
    std::list<ShinyHunterCacheEntry> entries_;
};

// The number n of a file named "shiny_vid_<n>.mp4" in any case, or nothing.
std::optional<int32_t> ShinyVideoNumber(std::string_view file_name);

}  // namespace zorbel
