#pragma once
// A 2D emitter of small image particles drawn by the UI: while enabled it
// spawns a copy of `particle_template` every `emit_every` seconds; each flies
// out from the emitter's origin in a random direction at constant speed,
// takes its colour from `color_gradient` and its scale from `size_over_time`
// over its life, and is destroyed when its life ends. Disabling the emitter
// removes every particle at once.
#include "engine/core/Time.h"
#include "engine/graphics/AnimationCurve.h"
#include "engine/graphics/Gradient.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <vector>

namespace zorbel {

class CustomParticle;

class CustomParticleSystem : public engine::Component {
    ENGINE_COMPONENT(CustomParticleSystem, engine::Component)

public:
    engine::Ref<engine::GameObject> particle_template;
    bool prewarm = false;
    float emit_every = 0.1f;
    engine::Gradient color_gradient;
    engine::AnimationCurve size_over_time = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float life_min = 1;
    float life_max = 1;
    float speed_min = 1;
    float speed_max = 1;
    float start_size_min = 1;
    float start_size_max = 1;

    std::vector<engine::Ref<CustomParticle>> emitted_particles;
    engine::RoutineHandle emit;

    void EmitOne(float prewarm_life);
    void Forget(const CustomParticle& particle);

    static void Reflect(engine::TypeBuilder<CustomParticleSystem>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Emit();
};

class CustomParticle : public engine::Component {
    ENGINE_COMPONENT(CustomParticle, engine::Component)

public:
    engine::Ref<CustomParticleSystem> parent;
    engine::Ref<engine::Image> main_img;
    engine::Ref<engine::Image> overlay_img;
    float speed = 0;
    float size = 0;
    glm::vec3 direction{0, 1, 0};
    engine::Stopwatch die_at;

    void Emit(CustomParticleSystem& emitter, float prewarm_life);

private:
    engine::Routine LifeCycle(float prewarm_life);
};

}  // namespace zorbel
