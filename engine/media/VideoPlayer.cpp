/*
 * Plays a video as a clock only. Prepare just notes the request; Update, on a later frame, reads
 * the length, raises prepareCompleted or errorReceived, and starts a Play that was waiting. While
 * playing, Update adds the frame's time and raises the loop point and frame events. Handlers run
 * in the middle of these steps and may stop or destroy the player, so the state is set before an
 * event and checked again after it.
 */
#include "engine/media/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/media/Mp4Duration.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(VideoPlayer);

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& type) {
    type.Field("source", &VideoPlayer::source)
        .Field("url", &VideoPlayer::url)
        .Field("clip", &VideoPlayer::clip)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("sendFrameReadyEvents", &VideoPlayer::sendFrameReadyEvents)
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
    preparing_ = true;
    prepared_ = false;
    prepare_asked_frame_ = Time::frameCount();
}

void VideoPlayer::Play() {
    paused_ = false;
    if (!isPrepared()) {
        play_when_prepared_ = true;
        // A request under way is left alone: asking again would move prepare_asked_frame_ on and
        // put off the result.
        if (!preparing_) Prepare();
        return;
    }
    playing_ = true;
    // The next Update reports the current frame without advancing. time_ is kept, so Play after
    // Pause goes on from where it stood.
    started_this_frame_ = true;
    last_reported_frame_ = -1;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    // Also drops a preparation under way and a Play waiting for it. prepared_ stays, so a source
    // already prepared can play again at once.
    playing_ = paused_ = play_when_prepared_ = preparing_ = false;
    time_ = 0;
    last_reported_frame_ = -1;
}

void VideoPlayer::set_time(double seconds) {
    time_ = std::clamp(seconds, 0.0, isPrepared() && length_ > 0 ? length_ : seconds);
    last_reported_frame_ = -1;
}

int64_t VideoPlayer::frame() const { return static_cast<int64_t>(std::floor(time_ * kFrameRate)); }

std::string VideoPlayer::SourceName() const {
    // The prefixes keep files and clips apart. A clip is told by its object's address, so two
    // clips of the same name count as different sources.
    if (source == VideoSource::Url) return "file:" + url;
    return "clip:" + std::to_string(reinterpret_cast<uintptr_t>(clip.get()));
}

Result<double> VideoPlayer::ReadLength() const {
    if (source == VideoSource::VideoClip) {
        if (!clip) return Error{"the video player has no clip"};
        return clip->length;
    }
    auto bytes = ReadAllBytes(url);
    if (!bytes) return Error{"cannot read the video " + url + ": " + bytes.error().message};
    auto length = ReadMp4Duration(*bytes);
    if (!length) return Error{url + ": " + length.error().message};
    return *length;
}

void VideoPlayer::Update() {
    // The prepared event comes a frame after the request, as a real decoder's would.
    if (preparing_ && Time::frameCount() > prepare_asked_frame_) FinishPreparing();
    // The events raised by FinishPreparing may have destroyed the player.
    if (!alive() || !playing_) return;
    if (started_this_frame_) {
        started_this_frame_ = false;  // the first frame is the one at time 0
        ReportFrame();
        return;
    }
    Advance(World::Current().clock().deltaTime());
}

void VideoPlayer::FinishPreparing() {
    preparing_ = false;
    auto length = ReadLength();
    if (!length) {
        play_when_prepared_ = false;
        Debug::LogError("VideoPlayer: " + length.error().message);
        errorReceived.Invoke(*this, length.error().message);
        return;
    }
    prepared_ = true;
    // Noted before the event, so that a handler already finds isPrepared() true and can call Play.
    prepared_for_ = SourceName();
    length_ = *length;
    time_ = 0;
    prepareCompleted.Invoke(*this);
    // Read after the handlers, since one that calls Stop clears the waiting Play.
    if (alive() && play_when_prepared_) {
        play_when_prepared_ = false;
        Play();
    }
}

void VideoPlayer::Advance(double seconds) {
    time_ += seconds;
    if (time_ >= length_) {
        if (!isLooping) {
            // Stopped and rewound before the event, so a handler that calls Play starts again from
            // 0.
            playing_ = false;
            time_ = 0;
            loopPointReached.Invoke(*this);
            return;
        }
        // A long frame may pass several loop points; each one is reported.
        // An empty clip reports one per frame rather than spinning.
        do {
            // With a length of 2, a time of 5 becomes 3 and then 1, which raises two loop points.
            time_ = length_ > 0 ? time_ - length_ : 0;
            last_reported_frame_ = -1;
            loopPointReached.Invoke(*this);
            if (!alive() || !playing_) return;
        } while (length_ > 0 && time_ >= length_);
    }
    ReportFrame();
}

void VideoPlayer::ReportFrame() {
    if (!sendFrameReadyEvents) return;
    const int64_t current = frame();
    // At 60 updates a second, two updates share each frame number, and the second is not reported.
    if (current == last_reported_frame_) return;
    last_reported_frame_ = current;
    frameReady.Invoke(*this, current);
}

}  // namespace engine
