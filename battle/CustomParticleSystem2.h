#pragma once
// The battle's particle emitter: a copy of an emitter template per burst. It
// emits a burst at once, then (for templates with an interval) one particle
// at a time for the given seconds, and removes itself 2 s after emission
// ends, taking its particles with it. It faces the camera and stays just in
// front of the object it snaps to. Draws come from the engine random, never
// from the battle's session random.
#include "battle/BattleSharedView.h"
#include "engine/graphics/AnimationCurve.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <vector>

namespace zorbel {

class CustomParticleSystem2 : public engine::Component {
    ENGINE_COMPONENT(CustomParticleSystem2, engine::Component)

public:
    enum class emission_style { outwards_radial = 0, waterfall = 1, waterfall_reverse = 2 };

    // World units per reference unit: the billboards' downscale times this shrink.
    static constexpr float particle_floor_clip_fixer = 0.7f;
    static constexpr float k = 0.008f * particle_floor_clip_fixer;
    static constexpr int32_t kLingerSeconds = 2;

    // Set for each burst.
    engine::Ref<engine::GameObject> snap_to_obj;
    engine::Color start_col = engine::Color::white();
    std::shared_ptr<const engine::Sprite> start_image_glow;
    std::shared_ptr<const engine::Sprite> start_image_overlay;
    BattleSharedView::orientation orientation = BattleSharedView::orientation::orient_up;
    BattleSharedView::particle_render_style render_style = BattleSharedView::particle_render_style::image_components;

    // Set in the template.
    float emit_burst = 1;
    float emit_every = 0;
    float radius_min = 0;
    float radius_max = 0;
    emission_style emission_style_ = emission_style::outwards_radial;
    engine::Gradient opacity_gradient;
    engine::AnimationCurve size_over_time;
    float life_min = 1;
    float life_max = 1;
    float speed_min = 0;
    float speed_max = 0;
    float start_size_min = 1;
    float start_size_max = 1;

    engine::RoutineHandle emit;
    std::vector<engine::Ref<engine::GameObject>> instantiated_particles;

    void EmitFor(float seconds);
    void EmitOne();
    engine::Routine Emit(float seconds);
    void DestroyAfter(int32_t seconds);
    engine::Routine DestroyAfterRoutine(int32_t seconds);
    void DestroyChildParticles();
    void SnapTo(const engine::GameObject& target);

    static void Reflect(engine::TypeBuilder<CustomParticleSystem2>& type);

protected:
    void Update() override;

private:
    std::shared_ptr<const engine::ObjectTemplate> ParticleTemplate() const;
    std::shared_ptr<const engine::Material> ParticleMaterial() const;
};

// The look of a particle drawn as a quad (the crowd prototype's): its
// template and material, or nulls while there is none.
struct QuadParticleLook {
    std::shared_ptr<const engine::ObjectTemplate> particle_template;
    std::shared_ptr<const engine::Material> material;
};
using QuadParticleSource = QuadParticleLook (*)();
// Done at start-up by ZORBEL_QUAD_PARTICLES; one source, a second is refused (false).
bool RegisterQuadParticles(QuadParticleSource source);

}  // namespace zorbel

// In the .cpp of the component that holds the quads' look, outside any namespace.
#define ZORBEL_QUAD_PARTICLES(Function)                                                                     \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_quad_particles_, __COUNTER__) =                 \
        ::zorbel::RegisterQuadParticles(Function);                                                          \
    }
