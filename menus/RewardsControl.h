#pragma once
// The reward screens of Unlock Tokens.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class RewardsControl : public engine::Component {
    ENGINE_COMPONENT(RewardsControl, engine::Component)

public:
    static inline thread_local engine::Ref<RewardsControl> Instance;
};

}  // namespace zorbel
