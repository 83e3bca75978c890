#pragma once
// One particle of a battle emitter: born with a random life, speed and size,
// it moves out along its direction, fades and resizes over its life on the
// World's clock, and removes itself when the life is over.
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <glm/vec3.hpp>

namespace zorbel {

class CustomParticleSystem2;

class CustomParticle2 : public engine::Component {
    ENGINE_COMPONENT(CustomParticle2, engine::Component)

public:
    engine::Ref<CustomParticleSystem2> parent;
    float life_remaining = 0;
    float speed = 0;
    engine::Ref<engine::Image> img_3d;
    engine::Ref<engine::MeshRenderer> quad_3d;
    float size = 0;
    glm::vec3 direction{0};
    engine::Stopwatch die_at;

    void Emit(CustomParticleSystem2& emitter, const glm::vec3& travel);
    engine::Routine LifeCycle();

    // The particle's own material, of whichever render style it has.
    engine::Material* Material() const;
};

}  // namespace zorbel
