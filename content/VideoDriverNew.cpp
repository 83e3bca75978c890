#include "content/VideoDriverNew.h"

namespace zorbel {

void VideoDriverNew::Init() {}

void VideoDriverNew::PlayPickVideo(bool, const std::string&) {}
void VideoDriverNew::StopDadAnimalVideo(bool) {}
void VideoDriverNew::StopMomAnimalVideo(bool) {}
void VideoDriverNew::StopResultVideo() {}
void VideoDriverNew::PlayVideoArenaBg(int32_t) {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::VideoDriverNew);
