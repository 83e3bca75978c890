// The content service's base animal videos: fetched when a pick needs one,
// checked, cached by version, and shown when the animal is still the pick.
#include "content/ContentControl.h"

#include "content/BaseVideoRequests.h"
#include "content/DownloadReceivers.h"
#include "framework/LogError.h"

namespace zorbel {

// Gives base_videos the folder it works in, so base_animal_videos_folder has to be filled in
// before this call.
void ContentControl::InitBaseVideos() {
    base_videos.set_folder(base_animal_videos_folder);
}

// Asks the registered receiver for the animal's version; with no receiver registered there is no
// version, which the callers take as nothing to fetch or record.
static std::optional<int32_t> CatalogueVersion(const std::string& animal_name) {
    const auto version = DownloadReceivers::Registered().base_video_version;
    return version ? version(animal_name) : std::nullopt;
}

bool ContentControl::ShouldDownloadCreatureGraphic(const std::string& animal_name) {
    const auto version = CatalogueVersion(animal_name);
    return version && base_videos.ShouldDownload(animal_name, *version);
}

void ContentControl::TryDownloadCreatureGraphic(const std::string& animal_name) {
    // When Begin declines, neither file is queued. Otherwise both are, since the video is judged
    // together with its seed text.
    if (!base_videos.Begin(animal_name)) return;
    RequestFile(request_type::base_creature_video, animal_name, "");
    RequestFile(request_type::base_creature_seed, animal_name, "");
}

// Both receivers end here with the verdict of base_videos, so the video and its seed may come in
// either order.
void ContentControl::TakeBaseVideoArrival(const std::string& animal_name, BaseVideoRequests::Arrival arrival) {
    switch (arrival) {
        case BaseVideoRequests::Arrival::accepted:
            ReceivedBaseAnimalVideo(animal_name, true);
            break;
        case BaseVideoRequests::Arrival::rejected:
        case BaseVideoRequests::Arrival::given_up:
            // Shown without its video, so that the pick can go on.
            ReceivedBaseAnimalVideo(animal_name, false);
            break;
        case BaseVideoRequests::Arrival::unknown:
            LogError("ERROR: base video file for '" + animal_name + "' that nobody asked for");
            break;
        // Nothing is announced yet; a later arrival for this animal brings the verdict.
        case BaseVideoRequests::Arrival::waiting:
            break;
    }
}

void ContentControl::ReceiveBaseCreatureVideo(const std::string& animal_name, const engine::Bytes& bytes) {
    TakeBaseVideoArrival(animal_name, base_videos.ReceiveVideo(animal_name, bytes, show_seed, LogError));
}

void ContentControl::ReceiveBaseCreatureSeed(const std::string& animal_name, const std::string& text) {
    TakeBaseVideoArrival(animal_name, base_videos.ReceiveSeed(animal_name, text, show_seed, LogError));
}

// The version is recorded only for an accepted video, and a failed write is just logged. The
// arrival is announced in every case, so a pick does not hang on the cache.
void ContentControl::ReceivedBaseAnimalVideo(const std::string& animal_name, bool update_cache) {
    if (update_cache) {
        // The version is looked up again here, not carried over from the request; if there is
        // none, nothing is recorded.
        if (const auto version = CatalogueVersion(animal_name)) {
            if (engine::Status written = base_videos.WriteVersion(animal_name, *version); !written) {
                LogError(written.error().message);
            }
        }
    }
    if (const auto arrived = DownloadReceivers::Registered().base_video_arrived) arrived(animal_name);
}

}  // namespace zorbel
