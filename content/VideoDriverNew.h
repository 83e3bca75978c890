#pragma once
// Plays the menu clips, the picked animals' videos and the results.
// Start-up binds and initialises it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Component.h"

namespace zorbel {

class VideoDriverNew : public engine::Component {
    ENGINE_COMPONENT(VideoDriverNew, engine::Component)

public:
    static inline thread_local engine::Ref<VideoDriverNew> Instance;

    void Init();

    // The base videos of the picks and the saved creatures' videos. `on_started`
    // comes once the video shows (the players' own preparation comes with them).
    void PlayVideoDadAnimal(const std::string& path, std::function<void()> on_started);
    void PlayVideoMomAnimal(const std::string& path, std::function<void()> on_started);
    void PlayVideoSavedAnimal(const std::string& path);
    // What the big pictures show a playing video through.
    std::shared_ptr<engine::Material> mat_video_player_1;
    std::shared_ptr<engine::Material> mat_video_player_2;
    void StopDadAnimalVideo(bool blank);
    void StopMomAnimalVideo(bool blank);
    void StopResultVideo();
    // Plays the result's video (the file the content service checked and wrote).
    void PlayVideoResultAnimal();

    // The two players' targets; the arena background blends between them.
    std::shared_ptr<engine::RenderTexture> rt_1;
    std::shared_ptr<engine::RenderTexture> rt_2;
    // The arena's background video; played by the video player work to come.
    void PlayVideoArenaBg(int32_t arena_id);
    void StopVideoArenaBg();
    // The built-in menu clips' colour texts ("#RRGGBB,#RRGGBB"), one per clip.
    std::vector<std::string> default_clips_color_strings;
    // Chooses the menu clips; the menu's video player work fills it in.
    void DetermineMenuClips();
    // The colour text of menu clip `id`, or "" when there is none.
    std::string GetColorStringAt(int32_t id) const;

    static void Reflect(engine::TypeBuilder<VideoDriverNew>& type) {
        type.Field("default_clips_color_strings", &VideoDriverNew::default_clips_color_strings)
            .Field("mat_video_player_1", &VideoDriverNew::mat_video_player_1)
            .Field("mat_video_player_2", &VideoDriverNew::mat_video_player_2);
    }
};

}  // namespace zorbel
