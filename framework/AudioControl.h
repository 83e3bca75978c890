#pragma once
// Music and sound effects. Start-up initialises it and popups play their
// sound through it; the song loops and sound objects fill it in.
#include <cstdint>
#include <string>
#include "engine/scene/Component.h"

namespace zorbel {

class AudioControl : public engine::Component {
    ENGINE_COMPONENT(AudioControl, engine::Component)

public:
    static inline thread_local engine::Ref<AudioControl> Instance;

    void Init();
    // The popup sound that callers play before opening a popup.
    void PlaySfxPopup();

    // The combining screen's sounds; the sound effects proper come with the audio screen work.
    void PlaySFX(const std::string& clip, float pitch, float volume, float delay);
    void PlaySfxClickAnimal();
    void PlaySfxShowAnimal(float delay);
    void BreedButtonsBoing();
    void BreedButtonsPop(int32_t n_pops);
};

// Destroys its object `seconds` after it starts; the adder sets `seconds`
// right after adding it, so the wait begins at the end of the first frame.
class AutoDestroy2 : public engine::Component {
    ENGINE_COMPONENT(AutoDestroy2, engine::Component)

public:
    float seconds = 0;

    static void Reflect(engine::TypeBuilder<AutoDestroy2>& type);

protected:
    void Start() override;

private:
    engine::Routine DestroyLater();
};

}  // namespace zorbel
