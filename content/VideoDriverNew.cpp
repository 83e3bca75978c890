#include "content/VideoDriverNew.h"

namespace zorbel {

void VideoDriverNew::Init() {}

void VideoDriverNew::DetermineMenuClips() {}

std::string VideoDriverNew::GetColorStringAt(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= default_clips_color_strings.size()) return "";
    return default_clips_color_strings[static_cast<size_t>(id)];
}

void VideoDriverNew::PlayVideoDadAnimal(const std::string&, std::function<void()> on_started) {
    if (on_started) on_started();
}
void VideoDriverNew::PlayVideoMomAnimal(const std::string&, std::function<void()> on_started) {
    if (on_started) on_started();
}
void VideoDriverNew::PlayVideoSavedAnimal(const std::string&) {}
void VideoDriverNew::StopDadAnimalVideo(bool) {}
void VideoDriverNew::StopMomAnimalVideo(bool) {}
void VideoDriverNew::StopResultVideo() {}
void VideoDriverNew::PlayVideoResultAnimal() {}
void VideoDriverNew::PlayVideoArenaBg(int32_t) {}
// Ends what PlayVideoArenaBg starts; both come with the video players.
void VideoDriverNew::StopVideoArenaBg() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::VideoDriverNew);
