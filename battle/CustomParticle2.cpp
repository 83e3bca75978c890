/*
 * Moves, fades and resizes one particle from a single coroutine. Emit stores the emitter and
 * direction, then starts LifeCycle, which draws the random values once and afterwards derives each
 * frame's look from the elapsed share of the life. Colour, curves and orientation are read from
 * the emitter on every pass, so the particle depends on it until the end.
 */
#include "battle/CustomParticle2.h"

#include "battle/CustomParticleSystem2.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace zorbel {
namespace {

// Reference units a particle covers per second of life at speed 1.
constexpr float kTravel = 80;

}  // namespace

// The fields are set before the routine starts because LifeCycle reads them, and the caller must
// already have placed the object, since its local position becomes the starting point.
void CustomParticle2::Emit(CustomParticleSystem2& emitter, const glm::vec3& travel) {
    parent = &emitter;
    direction = travel;
    StartRoutine(LifeCycle());
}

engine::Material* CustomParticle2::Material() const {
    if (img_3d && img_3d->material) return img_3d->material.get();
    if (quad_3d && quad_3d->material) return quad_3d->material.get();
    return nullptr;
}

engine::Routine CustomParticle2::LifeCycle() {
    CustomParticleSystem2* emitter = parent.get();
    if (emitter == nullptr) co_return;
    life_remaining = engine::Random::Range(emitter->life_min, emitter->life_max);
    die_at.Restart();
    speed = engine::Random::Range(emitter->speed_min, emitter->speed_max);
    size = engine::Random::Range(emitter->start_size_min, emitter->start_size_max);
    const float life = life_remaining;
    const glm::vec3 start = transform().localPosition();
    co_await engine::EndOfFrame();
    for (;;) {
        // Fetched again after each wait, because the emitter may have gone in the meantime; the
        // routine then simply ends.
        emitter = parent.get();
        if (emitter == nullptr) co_return;
        const auto elapsed = static_cast<float>(die_at.ElapsedMilliseconds());
        // life_remaining holds the whole drawn life and is not counted down. A life of 2 with 500
        // ms elapsed gives t = 0.25; a life of 0 is caught before the division.
        const float t = life_remaining == 0 ? 0 : std::clamp(elapsed / (life_remaining * 1000), 0.0f, 1.0f);
        if (engine::Material* material = Material()) {
            const engine::Color& colour = emitter->start_col;
            material->SetColor("_GlowCol", engine::Color(colour.r, colour.g, colour.b, emitter->opacity_gradient.Evaluate(t).a));
        }
        transform().SetLocalPosition(start + direction * speed * life * kTravel * CustomParticleSystem2::k * t);
        transform().SetLocalScale(glm::vec3(1) * emitter->size_over_time.Evaluate(t) * size * 0.7f);
        if (emitter->orientation == BattleSharedView::orientation::orient_direction) {
            // The picture's up points along the travel: a falling particle is upside down.
            const float degrees = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f - 90;
            transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        } else {
            transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        if (static_cast<float>(die_at.ElapsedMilliseconds()) > life_remaining * 1000) {
            // The particle leaves the emitter's list before it is destroyed, so the list does not
            // collect finished particles.
            std::erase_if(emitter->instantiated_particles,
                          [this](const engine::Ref<engine::GameObject>& p) { return p.get() == &gameObject(); });
            engine::Destroy(gameObject());
            co_return;
        }
        co_await engine::EndOfFrame();
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::CustomParticle2);
