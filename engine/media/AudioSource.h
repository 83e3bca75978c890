#pragma once
// A sound source. Nothing is heard: a source "sounds" on the World's clock
// from the moment it starts until its clip's length ÷ pitch later, which is
// all the game observes (auto-destroying sound objects wait for it).
#include "engine/media/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;

    void Play() { PlayDelayed(0); }
    // Starts sounding `delay` seconds from now; not playing before then.
    void PlayDelayed(float delay);
    void Stop() { started_ = false; }
    bool isPlaying() const;
    // Seconds into the clip, 0 when not playing.
    float time() const;

    static void Reflect(TypeBuilder<AudioSource>& type);

private:
    // Seconds of the clip heard so far (before any loop wrap), or a negative
    // value while a delay runs.
    double Heard() const;

    bool started_ = false;
    double start_at_ = 0;
};

}  // namespace engine
