#include "engine/media/AudioSource.h"

#include "engine/core/World.h"

#include <cmath>

namespace engine {
namespace {

// Game time in double precision: a float would drift over a long session.
double Now() { return World::Current().clock().time(); }

}  // namespace

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::PlayDelayed(float delay) {
    if (!clip) return;
    started_ = true;
    start_at_ = Now() + std::max(0.0f, delay);
}

double AudioSource::Heard() const { return (Now() - start_at_) * std::fabs(pitch); }

bool AudioSource::isPlaying() const {
    if (!started_ || !clip) return false;
    const double heard = Heard();
    if (heard < 0 || Now() < start_at_) return false;
    // A source at pitch 0 never reaches the end of its clip.
    return loop || pitch == 0 || heard < clip->length;
}

float AudioSource::time() const {
    if (!isPlaying() || clip->length <= 0) return 0;
    return static_cast<float>(std::fmod(Heard(), static_cast<double>(clip->length)));
}

}  // namespace engine
