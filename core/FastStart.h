#pragma once
// The boot scene's only component: loads "Game". The World already runs at
// the game's 60 frames per second.
#include "engine/scene/Component.h"

namespace zorbel {

class FastStart : public engine::Component {
    ENGINE_COMPONENT(FastStart, engine::Component)

public:
    static constexpr float boot_delay = 0.5f;

protected:
    void Start() override;

private:
    engine::Routine DelayedStart();
};

}  // namespace zorbel
