#pragma once
// The arena: fighter pick, match search, battles against generated opponents.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class ArenaControl : public engine::Component {
    ENGINE_COMPONENT(ArenaControl, engine::Component)

public:
    static inline thread_local engine::Ref<ArenaControl> Instance;

    void Init();
};

}  // namespace zorbel
