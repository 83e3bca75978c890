#pragma once
// The entry to the crowd battle simulator.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class SimulatorControl : public engine::Component {
    ENGINE_COMPONENT(SimulatorControl, engine::Component)

public:
    static inline thread_local engine::Ref<SimulatorControl> Instance;
};

}  // namespace zorbel
