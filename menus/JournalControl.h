#pragma once
// The journal of every pair the player has made.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class JournalControl : public engine::Component {
    ENGINE_COMPONENT(JournalControl, engine::Component)

public:
    static inline thread_local engine::Ref<JournalControl> Instance;

    void Init();
};

}  // namespace zorbel
