#include "framework/AudioControl.h"

#include "engine/scene/GameObject.h"

namespace zorbel {

void AudioControl::Init() {}

void AudioControl::PlaySfxPopup() {}

void AudioControl::PlaySFX(const std::string&, float, float, float) {}
void AudioControl::PlaySfxClickAnimal() {}
void AudioControl::PlaySfxShowAnimal(float) {}
void AudioControl::BreedButtonsBoing() {}
void AudioControl::BreedButtonsPop(int32_t) {}

void AutoDestroy2::Reflect(engine::TypeBuilder<AutoDestroy2>& type) { type.Field("seconds", &AutoDestroy2::seconds); }

void AutoDestroy2::Start() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroy2::DestroyLater() {
    co_await engine::EndOfFrame();
    co_await engine::Wait(seconds);
    engine::Destroy(gameObject());
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AudioControl);
ENGINE_REGISTER_COMPONENT(zorbel::AutoDestroy2);
