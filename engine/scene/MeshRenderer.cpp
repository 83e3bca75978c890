#include "engine/scene/MeshRenderer.h"

namespace engine {

// Copies of a renderer share its mesh and, until one of them sets its own
// copy, its material.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::MeshRenderer);
