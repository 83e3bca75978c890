#pragma once
// A mesh drawn with a material (a floor, a particle quad). Headless nothing is
// drawn; the material and its properties are what the game sets and reads.
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer, Component)
public:
    std::shared_ptr<const Mesh> mesh;
    // The renderer's own copy: set a copy of a shared material before changing it.
    std::shared_ptr<Material> material;

    static void Reflect(TypeBuilder<MeshRenderer>& type);
};

}  // namespace engine
