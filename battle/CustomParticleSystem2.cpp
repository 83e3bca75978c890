/*
 * Emits battle particles in a burst, at intervals, or both, and destroys the emitter's object some
 * time after the last one. EmitFor drives this: it calls EmitOne for the burst, then either
 * schedules the destruction or starts the Emit routine, which schedules it at its end. EmitOne
 * picks template and material by render style, places a copy under the emitter and hands it to
 * CustomParticle2, which runs on its own from there. Render style, sprites and colour must
 * therefore be set before EmitFor, while Update keeps the emitter at its target, facing the
 * camera.
 */
#include "battle/CustomParticleSystem2.h"

#include "battle/Battle3DController.h"
#include "battle/BattleController.h"
#include "battle/CameraFacing.h"
#include "battle/CustomParticle2.h"
#include "engine/core/Random.h"
#include "engine/ui/Camera.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace zorbel {
namespace {

constexpr float kSnapTowardsCamera = 0.03f;
constexpr float kWaterfallHeight = 50;
constexpr float kTwoPi = 6.2831855f;

std::shared_ptr<engine::Texture> TextureOf(const std::shared_ptr<const engine::Sprite>& sprite) {
    return sprite ? sprite->texture() : nullptr;
}

// Set at start-up, before any World runs; only read afterwards.
QuadParticleSource& QuadSource() {
    static QuadParticleSource source = nullptr;
    return source;
}

// Asks the registered source anew on each call; with none registered, the result is a default-made
// look.
QuadParticleLook QuadLook() {
    const QuadParticleSource source = QuadSource();
    return source ? source() : QuadParticleLook{};
}

}  // namespace

// The first registration stays: a later one returns false and changes nothing.
bool RegisterQuadParticles(QuadParticleSource source) {
    if (QuadSource()) return false;
    QuadSource() = source;
    return true;
}

void CustomParticleSystem2::Reflect(engine::TypeBuilder<CustomParticleSystem2>& type) {
    type.Field("emit_burst", &CustomParticleSystem2::emit_burst)
        .Field("emit_every", &CustomParticleSystem2::emit_every)
        .Field("radius_min", &CustomParticleSystem2::radius_min)
        .Field("radius_max", &CustomParticleSystem2::radius_max)
        .Field("emission_style_", &CustomParticleSystem2::emission_style_)
        .Field("opacity_gradient", &CustomParticleSystem2::opacity_gradient)
        .Field("size_over_time", &CustomParticleSystem2::size_over_time)
        .Field("life_min", &CustomParticleSystem2::life_min)
        .Field("life_max", &CustomParticleSystem2::life_max)
        .Field("speed_min", &CustomParticleSystem2::speed_min)
        .Field("speed_max", &CustomParticleSystem2::speed_max)
        .Field("start_size_min", &CustomParticleSystem2::start_size_min)
        .Field("start_size_max", &CustomParticleSystem2::start_size_max);
}

void CustomParticleSystem2::EmitFor(float seconds) {
    if (emit_burst > 0) {
        // ⌈emit_burst⌉ particles: 2.5 gives 3, 0.5 gives 1.
        int emitted = 0;
        do {
            EmitOne();
            ++emitted;
        } while (emit_burst > static_cast<float>(emitted));
    }
    // Without an interval the burst was everything, so only the delayed destruction remains to be
    // started.
    if (emit_every == 0) {
        DestroyAfter(kLingerSeconds);
        return;
    }
    // A second EmitFor replaces the running emission; otherwise both routines would emit side by
    // side.
    StopRoutine(emit);
    emit = StartRoutine(Emit(seconds));
}

// The first particle comes at once, even if seconds is shorter than the interval. With seconds = 1
// and emit_every = 0.25, remaining runs 0.75, 0.5, 0.25, 0, which makes four particles in all.
engine::Routine CustomParticleSystem2::Emit(float seconds) {
    EmitOne();
    co_await engine::Wait(emit_every);
    for (float remaining = seconds - emit_every; remaining > 0; remaining -= emit_every) {
        EmitOne();
        co_await engine::Wait(emit_every);
    }
    co_await engine::EndOfFrame();
    DestroyAfter(kLingerSeconds);
}

void CustomParticleSystem2::DestroyAfter(int32_t seconds) { StartRoutine(DestroyAfterRoutine(seconds)); }

// The particles are children of this object, so the wait gives those already out time to finish
// before it goes.
engine::Routine CustomParticleSystem2::DestroyAfterRoutine(int32_t seconds) {
    co_await engine::Wait(static_cast<float>(seconds));
    engine::Destroy(gameObject());
}

void CustomParticleSystem2::DestroyChildParticles() {
    for (const auto& particle : instantiated_particles) engine::Destroy(particle);
    instantiated_particles.clear();
}

// Null when the look or the battle controller is absent; EmitOne then emits nothing.
std::shared_ptr<const engine::ObjectTemplate> CustomParticleSystem2::ParticleTemplate() const {
    if (render_style == BattleSharedView::particle_render_style::quads) {
        return QuadLook().particle_template;
    }
    const BattleController* battle = BattleController::Instance.get();
    return battle ? battle->singular_particle_template_3d_ : nullptr;
}

// Null is allowed here: EmitOne falls back to a blank material.
std::shared_ptr<const engine::Material> CustomParticleSystem2::ParticleMaterial() const {
    if (render_style == BattleSharedView::particle_render_style::quads) {
        return QuadLook().material;
    }
    const Battle3DController* stage = Battle3DController::Instance.get();
    return stage ? stage->particle_3d_mat : nullptr;
}

void CustomParticleSystem2::EmitOne() {
    const float v = engine::Random::value();
    // For the radial style r is the distance from the centre; for the waterfalls it is half the
    // width of the strip they start in. With v = 0.25 and r = 10, a radial particle starts 10
    // units straight up and travels up.
    const float r = engine::Random::Range(radius_min, radius_max);
    glm::vec3 travel;
    switch (emission_style_) {
        case emission_style::waterfall_reverse: travel = {0, 1, 0}; break;
        case emission_style::waterfall: travel = {0, -1, 0}; break;
        default: travel = {std::cos(kTwoPi * v), std::sin(kTwoPi * v), 0}; break;
    }
    const auto particle_template = ParticleTemplate();
    if (!particle_template || particle_template->root() == nullptr) return;

    engine::GameObject& copy = engine::Instantiate(*particle_template->root(), &gameObject());
    copy.transform().SetLocalScale(glm::vec3(particle_floor_clip_fixer));
    copy.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 start;
    if (emission_style_ == emission_style::outwards_radial) {
        start = r * travel;
    } else {
        const float x = engine::Random::Range(-r, r);
        // A waterfall starts 50 units above the centre and moves down, the reverse one 50 below
        // and moves up. The factor k below scales these distances, as it does the travel in
        // LifeCycle.
        start = {x, emission_style_ == emission_style::waterfall ? kWaterfallHeight : -kWaterfallHeight, 0};
    }
    copy.transform().SetLocalPosition(start * k);

    auto& particle = copy.GetComponent<CustomParticle2>() ? *copy.GetComponent<CustomParticle2>()
                                                           : copy.AddComponent<CustomParticle2>();
    const auto shared_material = ParticleMaterial();
    // Each particle gets its own copy, because LifeCycle writes its fading colour into it; a
    // shared material would fade all particles together.
    auto material = std::make_shared<engine::Material>(shared_material ? *shared_material : engine::Material());
    material->SetTexture("_GlowTex", TextureOf(start_image_glow));
    material->SetTexture("_OverlayTex", TextureOf(start_image_overlay));
    // Starts fully transparent, so the particle does not show until LifeCycle sets its first
    // colour.
    material->SetColor("_GlowCol", engine::Color::clear());
    if (render_style == BattleSharedView::particle_render_style::quads) {
        engine::GameObject* quad = copy.Find("Quad");
        particle.quad_3d = quad ? quad->GetComponent<engine::MeshRenderer>() : nullptr;
        if (particle.quad_3d) particle.quad_3d->material = material;
    } else {
        particle.img_3d = copy.GetComponent<engine::Image>();
        if (particle.img_3d) particle.img_3d->material = material;
    }
    // Position, material and renderer are in place before this point, since LifeCycle relies on
    // them from its start.
    copy.SetActive(true);
    particle.Emit(*this, travel);
    instantiated_particles.push_back(&copy);
}

void CustomParticleSystem2::SnapTo(const engine::GameObject& target) {
    const glm::vec3 at = target.transform().position();
    glm::vec3 placed = at;
    if (const engine::Camera* camera = engine::Camera::main()) {
        const glm::vec3 towards = camera->transform().position() - at;
        // The offset is 0.03 whatever the camera's distance, which puts the burst just in front of
        // its target. The length check avoids normalizing a zero vector when the camera is at the
        // target.
        if (glm::length(towards) >= 0.00001f) placed += glm::normalize(towards) * kSnapTowardsCamera;
    }
    transform().SetPosition(placed);
}

void CustomParticleSystem2::Update() {
    FaceCamera(transform());
    // Once the target is gone, the emitter stays where it was last placed.
    if (engine::GameObject* target = snap_to_obj.get()) SnapTo(*target);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::CustomParticleSystem2);
