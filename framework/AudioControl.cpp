#include "framework/AudioControl.h"

namespace zorbel {

void AudioControl::Init() {}

void AudioControl::PlaySfxPopup() {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AudioControl);
