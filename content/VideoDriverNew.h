#pragma once
// Plays the menu clips, the picked animals' videos and the results.
// Start-up binds and initialises it.
#include "engine/scene/Component.h"

namespace zorbel {

class VideoDriverNew : public engine::Component {
    ENGINE_COMPONENT(VideoDriverNew, engine::Component)

public:
    static inline thread_local engine::Ref<VideoDriverNew> Instance;

    void Init();
};

}  // namespace zorbel
