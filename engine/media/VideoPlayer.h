#pragma once
// A headless video player: it prepares a source (a file or a stored clip),
// plays it on the World's clock and raises the events a screen waits for
// (prepared, frame ready, end of clip, which a looping video also raises at
// every loop point). The length comes from the MP4's movie header; no frame
// is decoded and the target texture is left as the game fills it.
#include "engine/graphics/RenderTexture.h"
#include "engine/media/VideoClip.h"
#include "engine/scene/Component.h"
#include "engine/ui/Signal.h"

#include <memory>
#include <string>

namespace engine {

enum class VideoSource { VideoClip = 0, Url = 1 };

class VideoPlayer : public Component {
    ENGINE_COMPONENT(VideoPlayer, Component)
public:
    // Frames are paced at this rate for frame-ready events and `frame`.
    static constexpr double kFrameRate = 30;

    VideoSource source = VideoSource::Url;
    std::string url;  // a file path
    std::shared_ptr<const VideoClip> clip;
    bool isLooping = false;
    bool playOnAwake = false;
    bool sendFrameReadyEvents = false;
    std::shared_ptr<RenderTexture> targetTexture;

    Signal<VideoPlayer&> prepareCompleted;
    Signal<VideoPlayer&, int64_t> frameReady;
    Signal<VideoPlayer&> loopPointReached;
    Signal<VideoPlayer&, const std::string&> errorReceived;

    // Reads the source's length; `prepareCompleted` follows on the next frame.
    void Prepare();
    // Plays at once when prepared for the current source, else prepares first.
    void Play();
    void Pause();
    // Stops and rewinds to 0.
    void Stop();

    bool isPrepared() const { return prepared_ && prepared_for_ == SourceName(); }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void set_time(double seconds);
    double length() const { return isPrepared() ? length_ : 0; }
    int64_t frame() const;

    void Awake() override;
    void Update() override;

    static void Reflect(TypeBuilder<VideoPlayer>& type);

private:
    std::string SourceName() const;
    Result<double> ReadLength() const;
    void FinishPreparing();
    void Advance(double seconds);
    void ReportFrame();

    bool preparing_ = false;
    int64_t prepare_asked_frame_ = 0;
    bool prepared_ = false;
    std::string prepared_for_;
    double length_ = 0;

    bool play_when_prepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool started_this_frame_ = false;
    double time_ = 0;
    int64_t last_reported_frame_ = -1;
};

}  // namespace engine
