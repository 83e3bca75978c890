#include "engine/scene/MeshRenderer.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>&) {}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::MeshRenderer);
