#pragma once
// The game's two video players, each drawing into its own square target.
// Player 1 shows one thing at a time: the main menu's sequence of clips, the
// result's video, a saved creature's video or the first pick's base video;
// player 2 the second pick's base video. In the arena both together play the
// background clip as an endless cross-faded loop. The menu sequence also
// recolours the menu: every clip carries two colours for the background
// gradient and the menu's elements, which the menu takes through the way it
// registers from its own file (ZORBEL_FOLLOWS_MENU_CLIPS below).
//
// Player 1's end-of-clip notice drives the menu sequence and also comes at
// every loop of a looping video: whatever else player 1 is given to play ends
// the sequence first.
#include "engine/core/Result.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorbel {

class VideoDriverNew : public engine::Component {
    ENGINE_COMPONENT(VideoDriverNew, engine::Component)

public:
    static inline thread_local engine::Ref<VideoDriverNew> Instance;

    using Callback = std::function<void()>;

    static constexpr int render_texture_size = 720;
    // Saved videos replace the built-in clips once more than this many exist.
    static constexpr size_t fewest_saved_videos = 2;
    static constexpr size_t saved_clips_shown = 3;
    static constexpr float menu_recolor_seconds = 0.1f;
    // The arena loop blends a clip's last second over the next one's first.
    static constexpr double arena_fade_seconds = 1.0;
    static constexpr const char* result_video_name = "temp_result_video.mp4";

    // Set in the scene.
    engine::Ref<engine::VideoPlayer> player1;
    engine::Ref<engine::VideoPlayer> player2;
    std::vector<std::shared_ptr<const engine::VideoClip>> default_clips;
    std::vector<std::string> default_clips_color_strings;  // "#RRGGBB,#RRGGBB", one per clip
    std::shared_ptr<engine::Material> mat_video_player_1;
    std::shared_ptr<engine::Material> mat_video_player_2;

    // The two players' targets.
    std::shared_ptr<engine::RenderTexture> rt_1;
    std::shared_ptr<engine::RenderTexture> rt_2;

    bool showing_looping_menu_videos = false;
    int32_t currentMenuClipIndex = 0;
    bool useCustomClips = false;
    std::vector<std::string> selectedCustomClips;  // file paths of saved videos
    std::vector<std::string> selectedCustomClips_color_strings;
    // Set while the menu is being left: clip changes no longer recolour.
    bool mid_transition = false;
    std::shared_ptr<const engine::VideoClip> arenaBgClip;
    bool isArenaBgPlaying = false;

    void Init();

    void PlayMenuClips();
    void DetermineMenuClips();
    std::string GetColorStringAt(int32_t id) const;
    void StopMenuVideo();
    // The clips the sequence goes through: the chosen saved videos, or the built-in clips.
    size_t MenuClipCount() const;

    void PlayVideoResultAnimal(Callback onPlayBegin = {});
    void PlayVideoSavedAnimal(const std::string& url, Callback onPlayBegin = {});
    void PlayVideoDadAnimal(const std::string& url, Callback onPlayBegin = {});
    void PlayVideoMomAnimal(const std::string& url, Callback onPlayBegin = {});
    void StopResultVideo();
    void StopSavedAnimalVideo(bool fill_white_texture);
    void StopDadAnimalVideo(bool fill_white_texture);
    void StopMomAnimalVideo(bool fill_white_texture);

    // `clip` indexes the battle scene's arena_background_clips.
    // The arena's background: `clip` loops cross-faded on both players, and
    // `blend` (the stage's) is told how far the second player shows, 0 to 1.
    using BlendTarget = std::function<void(float blend)>;
    void PlayVideoArenaBg(std::shared_ptr<const engine::VideoClip> clip, BlendTarget blend, Callback onPlayBegin = {});
    void StopVideoArenaBg();

    static void FillRenderTextureWithWhite(engine::RenderTexture* rt);

    static void Reflect(engine::TypeBuilder<VideoDriverNew>& type);

protected:
    void OnDestroy() override;

private:
    static std::shared_ptr<engine::RenderTexture> CreateRenderTexture();
    void PrepareAndPlay(engine::VideoPlayer& player, Callback onPlayBegin);
    void PlayFile(const engine::Ref<engine::VideoPlayer>& player, const std::string& url, Callback onPlayBegin);
    void Stop(const engine::Ref<engine::VideoPlayer>& player, bool fill_white_texture);
    void PlayCurrentMenuClip();
    void OnMenuClipFinished();
    void EndMenuSequence();
    void RecolorFor(const std::string& color_string);
    std::vector<std::string> SavedVideos() const;
    void ChooseSavedVideos(const std::vector<std::string>& folder_files);
    void SetBackgroundLerp(float blend);
    engine::Routine ArenaBackgroundLoop();

    engine::RoutineHandle arena_loop_;
    BlendTarget arena_blend_;
    uint64_t menu_clip_finished_listener_ = 0;
    // A one-time listener of each player, until it fired or the player got a new source.
    struct PendingStart {
        uint64_t prepared = 0;
        uint64_t frame_ready = 0;
        uint64_t error = 0;
    };
    PendingStart pending_1_;
    PendingStart pending_2_;
    PendingStart& PendingOf(const engine::VideoPlayer& player);
    void ForgetPendingStart(engine::VideoPlayer& player);
};

// The saved creatures' side of the menu's clips, which the saved grid registers
// from its own file (ZORBEL_GIVES_SAVED_CLIPS below).
struct SavedClips {
    std::vector<std::string> (*videos)() = nullptr;  // the paths of the saved creatures' videos
    // The two-colour text of the creature a video belongs to, or why it has none.
    engine::Result<std::string> (*colours)(const std::string& video_path) = nullptr;
};
// Done at start-up by ZORBEL_GIVES_SAVED_CLIPS; one source, a second is refused (false).
bool RegisterSavedClips(SavedClips clips);

// What recolours the menu's elements with a new clip's two colours.
using MenuClipFollower = void (*)(engine::Color color_A, engine::Color color_B);
// Done at start-up by ZORBEL_FOLLOWS_MENU_CLIPS; one follower, a second is refused (false).
bool RegisterMenuClipFollower(MenuClipFollower follower);

}  // namespace zorbel

// In the saved grid's .cpp, outside any namespace.
#define ZORBEL_GIVES_SAVED_CLIPS(Videos, Colours)                                                           \
    namespace {                                                                                             \
    [[maybe_unused]] const bool zorbel_saved_clips_registered =                                             \
        ::zorbel::RegisterSavedClips({.videos = Videos, .colours = Colours});                               \
    }

// In the menu's .cpp, outside any namespace.
#define ZORBEL_FOLLOWS_MENU_CLIPS(Function)                                                                 \
    namespace {                                                                                             \
    [[maybe_unused]] const bool zorbel_menu_clip_follower_registered =                                      \
        ::zorbel::RegisterMenuClipFollower(Function);                                                       \
    }
