#pragma once
// Refresh Tokens that re-roll the roster.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class ShuffleTokenControl : public engine::Component {
    ENGINE_COMPONENT(ShuffleTokenControl, engine::Component)

public:
    static inline thread_local engine::Ref<ShuffleTokenControl> Instance;

    void Init();

    // The Refresh Tokens button of the pick screens (the tokens screen is still to come).
    void CreateShuffleButton();
};

}  // namespace zorbel
