/*
 * Keeps a short list of results in order of use, and beside it a folder with one video copy per
 * entry. Find moves a hit to the front, Add puts new entries there, and trimming takes the one at
 * the back, so the list order alone decides what goes. Add copies the video before it touches the
 * list, so a refused or failed call leaves the entries as they were.
 */
#include "content/ShinyHunterCache.h"

#include "engine/io/Files.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <set>

namespace zorbel {

std::optional<int32_t> ShinyVideoNumber(std::string_view file_name) {
    const std::string name = engine::ToLower(file_name);
    constexpr std::string_view kStart = "shiny_vid_";
    constexpr std::string_view kEnd = ".mp4";
    // The length test demands at least one character between the two parts: "shiny_vid_.mp4" is
    // refused, "Shiny_Vid_12.MP4" goes on with "12".
    if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd)) return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return engine::ParseInt32(digits);
}

// Leaves the order alone, so the duplicate test in Add does not count as a use.
std::list<ShinyHunterCacheEntry>::iterator ShinyHunterCache::Match(std::string_view a, std::string_view b) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if ((entry->animal_a == a && entry->animal_b == b) || (entry->animal_a == b && entry->animal_b == a)) return entry;
    }
    return entries_.end();
}

const ShinyHunterCacheEntry* ShinyHunterCache::Find(std::string_view a, std::string_view b) {
    const auto found = Match(a, b);
    if (found == entries_.end()) return nullptr;
    // splice relinks the node without copying the entry. The pointer returned stays valid until a
    // later Add trims that entry.
    entries_.splice(entries_.begin(), entries_, found);
    return &entries_.front();
}

bool ShinyHunterCache::Add(ShinyHunterCacheEntry entry, const std::filesystem::path& result_video, const LogSink& log) {
    const auto say = [&](std::string line) {
        if (log) log(std::move(line));
    };
    if (Match(entry.animal_a, entry.animal_b) != entries_.end()) {
        say("don't cache: already exists!");
        return false;
    }
    const std::filesystem::path copy = folder_ / GetUniqueShinyVideoFileName();
    // A cached result whose video is missing could not be served again.
    if (engine::FileExists(copy)) {
        say("don't cache: " + copy.string() + " exists already");
        return false;
    }
    if (engine::Status copied = engine::CopyFile(result_video, copy); !copied) {
        say("don't cache: the video could not be copied: " + copied.error().message);
        return false;
    }
    entry.video_url = copy.string();
    entries_.push_front(std::move(entry));
    say("added. cache size now " + std::to_string(entries_.size()));
    // One entry was added, so removing one is enough: D in front of C, B, A drops A. Its path is
    // copied out first because pop_back destroys the string.
    if (entries_.size() > kMaxEntries) {
        // Dropping the holder frees its picture and texture once nothing shows them.
        const std::string dropped = entries_.back().video_url;
        entries_.pop_back();
        (void)engine::DeleteFile(dropped);
        say("trimmed one from cache. cache size now " + std::to_string(entries_.size()));
    }
    return true;
}

std::string ShinyHunterCache::GetUniqueShinyVideoFileName() const {
    std::set<int32_t> taken;
    if (auto files = engine::ListFiles(folder_)) {
        for (const std::string& name : *files) {
            if (const auto number = ShinyVideoNumber(name)) taken.insert(*number);
        }
    }
    // Gaps are filled first: with 1, 2 and 4 taken the answer is 3. A folder that cannot be listed
    // counts as empty and gives 1, which is why Add still tests whether the file exists.
    int32_t n = 1;
    while (taken.count(n) > 0) ++n;
    return "shiny_vid_" + std::to_string(n) + ".mp4";
}

}  // namespace zorbel
