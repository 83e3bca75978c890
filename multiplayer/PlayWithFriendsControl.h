#pragma once
// The friends match over the local network.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

#include <cstdint>

namespace zorbel {

class PlayWithFriendsControl : public engine::Component {
    ENGINE_COMPONENT(PlayWithFriendsControl, engine::Component)

public:
    static inline thread_local engine::Ref<PlayWithFriendsControl> Instance;

    // The arena background the host drew, sent in "BeginBattle".
    int32_t arena_clip_id = 0;
};

}  // namespace zorbel
