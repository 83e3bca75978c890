#pragma once
// The presentation half of the shared battle services, on the window
// "Battle - Shared" (the rules half is the static BattleShared of
// battle/rules): the catalogues of attack and intro animations, the scene's
// lists of particle emitters, symbols and colours, the particle bursts, the
// battle sounds, and the fixed-step limits on bursts and sounds. The arena's
// battle routine and the crowd prototype bind its Instance and call Init.
#include "battle/MoveAnimationDefines.h"
#include "battle/rules/MovePresentation.h"
#include "engine/assets/AssetTypes.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class BattleSharedView : public engine::Component, public MoveCatalogue {
    ENGINE_COMPONENT(BattleSharedView, engine::Component)

public:
    static inline thread_local engine::Ref<BattleSharedView> Instance;

    enum class orientation { orient_up = 0, orient_direction = 1 };
    enum class particle_render_style { image_components = 0, quads = 1 };

    // A particle picture: "Glow/<name>" and "Overlay/<name>" under the particle folder.
    struct particle_symbol {
        std::string name;
        orientation orientation_ = orientation::orient_up;
    };
    struct particle_color {
        std::string name;
        engine::Color color = engine::Color::clear();
    };

    std::vector<AttackAnimationDefine> attack_animation_defines;
    std::vector<MoveIntro> intro_animations;
    // Lists set in the scene, found by name.
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> particle_emitter_templates;
    std::vector<particle_symbol> particle_symbols_;
    std::vector<particle_color> particle_colors;
    // Fixed steps left before a limited sound may play; 0 = free.
    int32_t sfx_cooldown = 0;
    int32_t particles_segment_timer_ = 0;
    int32_t particles_spawned_this_segment = 0;

    static constexpr int32_t kSfxCooldownSteps = 8;
    static constexpr int32_t kParticleSliceSteps = 7;
    static constexpr int32_t kBurstsPerSlice = 3;

    // Fills the two catalogues, in their fixed order.
    void Init();

    const MoveIntro* FindIntroAnimation(std::string_view animation_name) const;
    const AttackAnimationDefine* FindAttackAnimation(std::string_view animation_name) const;

    // The first template of that object name, else (logged) the first of the list; null for an empty list.
    std::shared_ptr<const engine::ObjectTemplate> GetParticleEmissionStyleByName(const std::string& particle_emitter_name) const;
    // The first symbol of that name, else (logged) the first of the list.
    particle_symbol GetParticleSymbolByName(const std::string& particle_symbol_name) const;
    bool ParticleColorExists(const std::string& color_name) const;
    // Transparent black for a name not listed.
    engine::Color GetParticleColorByName(const std::string& color_name) const;
    // "BattleMode/Images/Particles/<folder>/<filename>"; null when the pack has none.
    static std::shared_ptr<const engine::Sprite> LoadSymbolSprite(const std::string& folder, const std::string& filename);

    // One burst of the battle particle system that follows `snap_to_obj`;
    // the emitter's copy, or null without a template.
    engine::GameObject* CreateParticles(engine::GameObject* snap_to_obj, bool add_to_sort_folder,
                                        const particle_symbol& symbol, const engine::Color& particle_color,
                                        const std::shared_ptr<const engine::ObjectTemplate>& emitter,
                                        particle_render_style render_style);
    // The same while fewer than three limited bursts were made in this slice of 7 fixed steps.
    engine::GameObject* CreateParticlesLimited(engine::GameObject* snap_to_obj, bool add_to_sort_folder,
                                               const particle_symbol& symbol, const engine::Color& particle_color,
                                               const std::shared_ptr<const engine::ObjectTemplate>& emitter,
                                               particle_render_style render_style);

    void PlaySfx(const std::string& clip_name, float pitch);
    void PlaySfxRandHit();
    void PlaySfxRandLightSmack();
    void PlaySfxRandWhoosh();
    // The random choice is drawn first; the sound plays only when the cooldown is free.
    void PlaySfxLimited(const std::string& clip_name, float pitch);
    void PlaySfxRandHitLimited();
    void PlaySfxRandLightSmackLimited();
    void PlaySfxRandWhooshLimited();

    // The move text lookups' view of the catalogues.
    bool HasIntroAnimation(std::string_view animation_name) const override;
    bool HasAttackAnimation(std::string_view animation_name) const override;
    std::optional<engine::Color> FindParticleColor(std::string_view colour_name) const override;

    static void Reflect(engine::TypeBuilder<BattleSharedView>& type);

protected:
    void FixedUpdate() override;
};

// As the scene writes the lists: {"name": "clock", "orientation_": 0} and
// {"name": "red", "color": "#FF0000"}.
void from_json(const nlohmann::json& value, BattleSharedView::particle_symbol& symbol);
void from_json(const nlohmann::json& value, BattleSharedView::particle_color& colour);

}  // namespace zorbel
