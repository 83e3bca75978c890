/*
 * Runs a timed routine that spawns particles, each of which then runs its own life. EmitOne clones
 * the template under the emitter and passes it to CustomParticle::Emit, whose LifeCycle routine
 * moves and colours it frame by frame from the emitter's settings. The list emitted_particles
 * links both sides: EmitOne adds to it, Forget removes a particle that has ended, and OnDisable
 * destroys those that remain.
 */
#include "framework/CustomParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/LogError.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zorbel {

void CustomParticleSystem::Reflect(engine::TypeBuilder<CustomParticleSystem>& type) {
    type.Field("particle_template", &CustomParticleSystem::particle_template)
        .Field("prewarm", &CustomParticleSystem::prewarm)
        .Field("emit_every", &CustomParticleSystem::emit_every)
        .Field("color_gradient", &CustomParticleSystem::color_gradient)
        .Field("size_over_time", &CustomParticleSystem::size_over_time)
        .Field("life_min", &CustomParticleSystem::life_min)
        .Field("life_max", &CustomParticleSystem::life_max)
        .Field("speed_min", &CustomParticleSystem::speed_min)
        .Field("speed_max", &CustomParticleSystem::speed_max)
        .Field("start_size_min", &CustomParticleSystem::start_size_min)
        .Field("start_size_max", &CustomParticleSystem::start_size_max);
}

void CustomParticleSystem::OnEnable() {
    // Stopped before the interval check, so a rejected interval leaves no earlier routine running
    // and a valid one never runs twice.
    StopRoutine(emit);
    // A zero interval would emit without end (and never finish its prewarm).
    if (!(emit_every > 0)) {
        // A NaN interval ends up here too, because the negated comparison is true for it.
        LogError("ERROR: particle system \"" + gameObject().name() +
                                 "\" needs emit_every above 0; it emits nothing");
        return;
    }
    emit = StartRoutine(Emit());
}

void CustomParticleSystem::OnDisable() {
    StopRoutine(emit);
    for (const auto& particle : emitted_particles) {
        if (particle) engine::Destroy(particle->gameObject());
    }
    emitted_particles.clear();
}

engine::Routine CustomParticleSystem::Emit() {
    if (prewarm) {
        // Fills the emitter as if it had been running already. With life_max 1 and emit_every 0.25
        // it spawns four particles at once, aged 0.25, 0.5, 0.75 and 1.
        for (float age = 0; age < life_max;) {
            age += emit_every;
            EmitOne(age);
        }
    }
    for (;;) {
        co_await engine::Wait(emit_every);
        EmitOne(0);
    }
}

void CustomParticleSystem::EmitOne(float prewarm_life) {
    if (!particle_template) return;
    engine::GameObject& copy = engine::Instantiate(*particle_template, &gameObject());
    // The copy would otherwise keep the template's own placement; LifeCycle later takes this local
    // position as the start of the flight.
    copy.transform().SetLocalScale({1, 1, 1});
    copy.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    copy.transform().SetLocalPosition({0, 0, 0});
    copy.SetActive(true);
    CustomParticle* particle = copy.GetComponent<CustomParticle>();
    if (!particle) particle = &copy.AddComponent<CustomParticle>();
    particle->Emit(*this, prewarm_life);
    emitted_particles.push_back(particle);
}

void CustomParticleSystem::Forget(const CustomParticle& particle) {
    // Also drops references whose particle no longer exists, so the list does not grow with dead
    // entries.
    std::erase_if(emitted_particles, [&](const auto& held) { return !held || held.get() == &particle; });
}

void CustomParticle::Emit(CustomParticleSystem& emitter, float prewarm_life) {
    parent = &emitter;
    main_img = gameObject().GetComponent<engine::Image>();
    if (engine::GameObject* overlay = gameObject().Find("overlay")) overlay_img = overlay->GetComponent<engine::Image>();
    // Fully transparent until LifeCycle sets the first real colour, which happens only after an
    // end of frame; the template's own colour would flash before that.
    for (const auto* image : {&main_img, &overlay_img}) {
        if (*image) (*image)->color = engine::Color(0, 0, 0, 0);
    }
    StartRoutine(LifeCycle(prewarm_life));
}

engine::Routine CustomParticle::LifeCycle(float prewarm_life) {
    const CustomParticleSystem& emitter = *parent;
    const float life = engine::Random::Range(emitter.life_min, emitter.life_max);
    die_at.Restart();
    const float theta = engine::Random::value() * 2 * glm::pi<float>();
    direction = {std::cos(theta), std::sin(theta), 0};
    speed = engine::Random::Range(emitter.speed_min, emitter.speed_max);
    size = engine::Random::Range(emitter.start_size_min, emitter.start_size_max);
    const glm::vec3 start = transform().localPosition();
    // The 90 degrees are taken off for an image that points up: flying up (90) gives no rotation,
    // flying right (0) gives -90.
    const float heading = glm::degrees(std::atan2(direction.y, direction.x)) - 90;
    const double life_ms = static_cast<double>(life) * 1000;
    co_await engine::EndOfFrame();
    for (;;) {
        // Fetched again after each wait, since the emitter may have been destroyed in between.
        const CustomParticleSystem* owner = parent.get();
        if (!owner) co_return;
        const auto age = static_cast<int64_t>(static_cast<double>(prewarm_life) * 1000 +
                                              static_cast<double>(die_at.ElapsedMilliseconds()));
        const float t = life == 0 ? 0.0f : std::clamp(static_cast<float>(age / life_ms), 0.0f, 1.0f);
        if (main_img) {
            main_img->color = owner->color_gradient.Evaluate(t);
            if (overlay_img) overlay_img->color = engine::Color(1, 1, 1, main_img->color->a);
        }
        // Life cancels out, as t is age over life: speed 1 covers 80 local units per second
        // whatever the life, so 160 units over a life of 2 seconds.
        transform().SetLocalPosition(start + direction * (speed * life * 80) * t);
        const float scale = owner->size_over_time.Evaluate(t) * size;
        transform().SetLocalScale({scale, scale, scale});
        transform().SetLocalRotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 0, 1)));
        // Checked after drawing, so the last frame shows the end state at t = 1. The particle
        // leaves the emitter's list before it is destroyed.
        if (static_cast<double>(age) > life_ms) {
            parent->Forget(*this);
            engine::Destroy(gameObject());
            co_return;
        }
        co_await engine::EndOfFrame();
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::CustomParticleSystem);
ENGINE_REGISTER_COMPONENT(zorbel::CustomParticle);
