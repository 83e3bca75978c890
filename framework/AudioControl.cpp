#include "framework/AudioControl.h"

namespace zorbel {

void AudioControl::Init() {}

void AudioControl::PlaySfxPopup() {}

void AudioControl::PlaySFX(const std::string&, float, float, float) {}
void AudioControl::PlaySfxClickAnimal() {}
void AudioControl::PlaySfxShowAnimal(float) {}
void AudioControl::BreedButtonsBoing() {}
void AudioControl::BreedButtonsPop(int32_t) {}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AudioControl);
