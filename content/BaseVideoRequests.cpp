/*
 * Settles base-video fetches from two files that may arrive in either order. Begin opens a pending
 * entry, ReceiveVideo and ReceiveSeed each fill one half of it, and both pass on to Settle, which
 * acts only when the two halves are there. Settle then checks the video against its seed and the
 * limits, writes it, and releases the entry whatever the outcome. Rejections are counted per
 * animal beyond the entry's life, and ShouldDownload reads that count along with the stored files.
 */
#include "content/BaseVideoRequests.h"

#include "content/ResultChecks.h"
#include "engine/text/Numbers.h"

#include <cstdio>

namespace zorbel {

std::string GetMiddleTwoBytesAsHexString(const engine::Bytes& data) {
    if (data.size() < 2) return "0000";
    // For 5 bytes middle is 2, so positions 1 and 2 are printed; for 2 bytes it is 0 and 1. The
    // size test above keeps middle - 1 from wrapping below zero.
    const size_t middle = data.size() / 2;
    char hex[5];
    std::snprintf(hex, sizeof hex, "%02X%02X", data[middle - 1], data[middle]);
    return hex;
}

namespace {

// Item `index` of a comma-separated text, untrimmed; nullopt when there is none.
std::optional<std::string_view> CommaItem(std::string_view text, size_t index) {
    // Each pass drops one leading item: for "7,AB34,x" and index 1, the first pass removes "7,"
    // and the second returns "AB34". In the last item find gives npos, and substr then takes the
    // whole remainder.
    for (size_t i = 0;; ++i) {
        const size_t comma = text.find(',');
        if (i == index) return text.substr(0, comma);
        if (comma == std::string_view::npos) return std::nullopt;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

std::optional<std::string> FullCreatureRequest::Rejection() const {
    const std::string whose = "base animal '" + animal_name + "'";
    const std::string hex = GetMiddleTwoBytesAsHexString(video_bytes);
    const auto seed_item = CommaItem(seed, 1);
    // The match is exact: lower-case digits or a blank after the comma reject the video, and so
    // does a seed text without a comma.
    if (!seed_item || *seed_item != hex) {
        return "DANGER! vid_middle_bytes != seed (" + hex + " != " + seed + ") for base_animal '" + animal_name + "'";
    }
    std::vector<std::string> failures = VideoLimitFailures(video_bytes, whose);
    if (!failures.empty()) return std::move(failures.front());
    return std::nullopt;
}

bool FullCreatureRequest::Inspect(bool show_seed, const std::function<void(std::string)>& log) const {
    std::optional<std::string> rejection = Rejection();
    if (rejection && show_seed && log) log(std::move(*rejection));
    // Moving the string out leaves the optional engaged, so the result still tells a rejection
    // from a pass after logging.
    return !rejection;
}

namespace {

std::optional<std::filesystem::path> PathOf(const std::filesystem::path& folder, std::string_view animal,
                                            std::string_view tail) {
    if (!engine::IsPlainFileName(animal)) return std::nullopt;
    return folder / (std::string(animal) + std::string(tail));
}

engine::Error NoFileFor(std::string_view animal) {
    return engine::Error{"the name '" + std::string(animal) + "' cannot name a file in the videos folder"};
}

}  // namespace

engine::Status FullCreatureRequest::Commit(const std::filesystem::path& folder) const {
    const auto path = BaseVideoRequests::VideoPath(folder, animal_name);
    if (!path) return NoFileFor(animal_name);
    return engine::WriteFileAtomic(*path, video_bytes);
}

std::optional<std::filesystem::path> BaseVideoRequests::VideoPath(const std::filesystem::path& folder,
                                                                  std::string_view animal) {
    return PathOf(folder, animal, ".mp4");
}

std::optional<std::filesystem::path> BaseVideoRequests::VersionPath(const std::filesystem::path& folder,
                                                                    std::string_view animal) {
    return PathOf(folder, animal, " (version).txt");
}

bool BaseVideoRequests::GivenUp(std::string_view animal) const {
    const auto found = rejections_.find(animal);
    return found != rejections_.end() && found->second >= kRejectionsBeforeGivingUp;
}

bool BaseVideoRequests::ShouldDownload(std::string_view animal, int32_t cache_version) const {
    const auto video = VideoPath(folder_, animal);
    if (GivenUp(animal) || !video) return false;
    if (!engine::FileExists(*video)) return true;
    // VersionPath puts the name through the same test as VideoPath, which has passed by now, so it
    // can be dereferenced here.
    const auto text = engine::ReadAllText(*VersionPath(folder_, animal));
    if (!text) return true;
    const std::optional<int32_t> version = engine::ParseInt32(*text);
    // Any difference counts, so a stored version higher than the catalogue's also leads to a new
    // download.
    return !version || *version != cache_version;
}

bool BaseVideoRequests::Begin(const std::string& animal) {
    // An entry already pending keeps what it has received, as try_emplace does not replace it. A
    // given-up animal is not refused here; ShouldDownload is where that is tested.
    return pending_.try_emplace(animal, FullCreatureRequest(animal)).second;
}

BaseVideoRequests::Arrival BaseVideoRequests::ReceiveVideo(const std::string& animal, engine::Bytes bytes,
                                                           bool show_seed, const std::function<void(std::string)>& log) {
    const auto found = pending_.find(animal);
    if (found == pending_.end()) return Arrival::unknown;
    found->second.video_bytes = std::move(bytes);
    found->second.got_video_bytes = true;
    return Settle(animal, show_seed, log);
}

BaseVideoRequests::Arrival BaseVideoRequests::ReceiveSeed(const std::string& animal, std::string text, bool show_seed,
                                                          const std::function<void(std::string)>& log) {
    const auto found = pending_.find(animal);
    if (found == pending_.end()) return Arrival::unknown;
    found->second.seed = std::move(text);
    found->second.got_seed = true;
    return Settle(animal, show_seed, log);
}

BaseVideoRequests::Arrival BaseVideoRequests::Settle(const std::string& animal, bool show_seed,
                                                     const std::function<void(std::string)>& log) {
    // Both callers have just found this entry, so the iterator is used without a test against
    // end().
    const auto found = pending_.find(animal);
    const FullCreatureRequest& request = found->second;
    if (!request.got_video_bytes || !request.got_seed) return Arrival::waiting;
    bool accepted = request.Inspect(show_seed, log);
    if (accepted) {
        if (engine::Status written = request.Commit(folder_); !written) {
            // Not stored: its version file must not mark an older video as current.
            if (log) log("ERROR: cannot store the base video of '" + animal + "': " + written.error().message);
            accepted = false;
        }
    }
    // This ends the life of `request` and its video bytes, so nothing below may use them. A file
    // that comes later for this animal gets Arrival::unknown until Begin is called again.
    pending_.erase(found);
    if (accepted) return Arrival::accepted;
    // The first rejection makes the count 1 and gives `rejected`, the second makes it 2 and gives
    // `given_up`. An accepted video in between does not reset the count.
    return ++rejections_[animal] >= kRejectionsBeforeGivingUp ? Arrival::given_up : Arrival::rejected;
}

engine::Status BaseVideoRequests::WriteVersion(std::string_view animal, int32_t cache_version) const {
    const auto path = VersionPath(folder_, animal);
    if (!path) return NoFileFor(animal);
    // Plain decimal text, which ShouldDownload parses back and compares.
    return engine::WriteFileAtomic(*path, std::to_string(cache_version));
}

}  // namespace zorbel
