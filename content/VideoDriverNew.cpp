#include "content/VideoDriverNew.h"

namespace zorbel {

void VideoDriverNew::Init() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::VideoDriverNew);
