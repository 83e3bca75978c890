#pragma once
// The base videos of the catalogue's animals: fetched once (the video and its
// seed file together), checked like a result video, kept in the cache folder
// beside a file holding the content version it was fetched for, and fetched
// again when the catalogue names a newer version.
//
// A rejected video (one that fails a check, or cannot be written) releases its
// pending entry, so that the next tap fetches again, and the pick goes on
// without it; after a second rejection the animal is given up for the run.
#include "engine/core/Result.h"
#include "engine/io/Files.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel {

// The two bytes at positions n/2 - 1 and n/2 as four upper-case hex digits;
// "0000" for fewer than two bytes.
std::string GetMiddleTwoBytesAsHexString(const engine::Bytes& data);

// One pending base-video fetch.
struct FullCreatureRequest {
    std::string animal_name;
    bool got_video_bytes = false;
    engine::Bytes video_bytes;
    bool got_seed = false;
    std::string seed;

    explicit FullCreatureRequest(std::string animal_name) : animal_name(std::move(animal_name)) {}

    // The video's seed, size, length (7 s), frame (544 x 544) and codec
    // ("hvc1"), in that order. The first failure gives its "DANGER!" line.
    std::optional<std::string> Rejection() const;
    bool Inspect(bool show_seed, const std::function<void(std::string)>& log) const;
    // The video as fetched, written whole to "<animal>.mp4".
    engine::Status Commit(const std::filesystem::path& folder) const;
};

class BaseVideoRequests {
public:
    static constexpr int kRejectionsBeforeGivingUp = 2;

    enum class Arrival {
        waiting,   // the other file has not come yet
        accepted,  // written; the version file is the caller's next step
        rejected,  // failed a check or its write; released, so a later tap fetches again
        given_up,  // rejected a second time: shown without its video for the rest of the run
        unknown,   // no fetch of this animal is pending
    };

    explicit BaseVideoRequests(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // None for a downloaded name that is not a plain file name: such an animal
    // is never stored, so nothing is written or read outside the folder.
    static std::optional<std::filesystem::path> VideoPath(const std::filesystem::path& folder, std::string_view animal);
    static std::optional<std::filesystem::path> VersionPath(const std::filesystem::path& folder, std::string_view animal);

    // True when the video or its version file is missing, or the version
    // differs from (or cannot be read as) `cache_version`. False for an animal
    // given up in this run.
    bool ShouldDownload(std::string_view animal, int32_t cache_version) const;
    bool IsPending(std::string_view animal) const { return pending_.count(std::string(animal)) > 0; }
    bool GivenUp(std::string_view animal) const;
    // Records a new pending fetch; false (nothing to queue) when one is pending.
    bool Begin(const std::string& animal);

    Arrival ReceiveVideo(const std::string& animal, engine::Bytes bytes, bool show_seed,
                         const std::function<void(std::string)>& log);
    Arrival ReceiveSeed(const std::string& animal, std::string text, bool show_seed,
                        const std::function<void(std::string)>& log);

    // Written after the video, so an interrupted fetch leaves no version file.
    engine::Status WriteVersion(std::string_view animal, int32_t cache_version) const;

    std::map<std::string, FullCreatureRequest>& requested_base_creatures() { return pending_; }

private:
    Arrival Settle(const std::string& animal, bool show_seed, const std::function<void(std::string)>& log);

    std::filesystem::path folder_;
    std::map<std::string, FullCreatureRequest> pending_;
    std::map<std::string, int, std::less<>> rejections_;
};

}  // namespace zorbel
