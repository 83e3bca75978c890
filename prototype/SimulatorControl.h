#pragma once
// The entry to the crowd battle simulator.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/assets/AssetTypes.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace zorbel {

class SimulatorControl : public engine::Component {
    ENGINE_COMPONENT(SimulatorControl, engine::Component)

public:
    static inline thread_local engine::Ref<SimulatorControl> Instance;

    // The crowd battle's particles are 3D quads: their single-particle template and material.
    std::shared_ptr<const engine::ObjectTemplate> singular_particle_template_quads;
    std::shared_ptr<const engine::Material> particle_3d_mat;
};

}  // namespace zorbel
