#pragma once
// Plays the menu clips, the picked animals' videos and the results.
// Start-up binds and initialises it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Component.h"

namespace zorbel {

class VideoDriverNew : public engine::Component {
    ENGINE_COMPONENT(VideoDriverNew, engine::Component)

public:
    static inline thread_local engine::Ref<VideoDriverNew> Instance;

    void Init();

    // The base videos of the picks and the result's video; played by the video player work to come.
    void PlayPickVideo(bool dad, const std::string& animal_name);
    void StopDadAnimalVideo(bool blank);
    void StopMomAnimalVideo(bool blank);
    void StopResultVideo();

    // The two players' targets; the arena background blends between them.
    std::shared_ptr<engine::RenderTexture> rt_1;
    std::shared_ptr<engine::RenderTexture> rt_2;
    // The arena's background video; played by the video player work to come.
    void PlayVideoArenaBg(int32_t arena_id);
    // The built-in menu clips' colour texts ("#RRGGBB,#RRGGBB"), one per clip.
    std::vector<std::string> default_clips_color_strings;
    // Chooses the menu clips; the menu's video player work fills it in.
    void DetermineMenuClips();
    // The colour text of menu clip `id`, or "" when there is none.
    std::string GetColorStringAt(int32_t id) const;

    static void Reflect(engine::TypeBuilder<VideoDriverNew>& type) {
        type.Field("default_clips_color_strings", &VideoDriverNew::default_clips_color_strings);
    }
};

}  // namespace zorbel
