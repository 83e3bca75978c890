#pragma once
// The entry to the crowd battle prototype, on the hub. Nothing in the game's
// screens calls it: DelayedGoToSimulatorScreen is the only way in (the
// terminal front end's --launch simulator), and nothing leads back out.
#include "engine/assets/AssetTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <memory>

namespace zorbel {

class SimulatorControl : public engine::Component {
    ENGINE_COMPONENT(SimulatorControl, engine::Component)

public:
    static inline thread_local engine::Ref<SimulatorControl> Instance;

    static constexpr const char* kSharedWindow = "Battle - Shared";
    static constexpr const char* kLogicWindow = "Simulator - LOGIC";
    static constexpr const char* kCounterWindow = "Simulator - Counter L";

    // One fighter's camera-facing quad: every fighter's own and every move copy.
    std::shared_ptr<const engine::ObjectTemplate> template_fighter_3d_instance;

    void DelayedGoToSimulatorScreen(float delay);
    engine::Routine GotoSimulatorScreen(float delay);
    void LaunchSimulator();

    static void Reflect(engine::TypeBuilder<SimulatorControl>& type);
};

}  // namespace zorbel
