#pragma once
// One playback of one applicator's clips on copies of two crowd fighters. The
// clips were authored in a flat layout with a hypothetical ally at (0, 0) and
// a hypothetical enemy at (0, 273) above it; only an authored point's place
// along that axis moves a copy, along the line between the two fighters on
// the floor (273 puts the attacker on the defender's spot), while the inner
// marker nodes carry the sideways offsets, scale, turn and opacity.
#include "prototype/CustomAnimationBindings.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace zorbel {

class Fighter3DInstance;
class Fighter3DProjectile;

class MoveAnimationClone2 {
public:
    enum class animation_type_t { intro_or_mod = 0, attack = 1 };

    static constexpr float kLayoutEnemyY = 273;
    static constexpr int kProjectiles = 4;

    engine::Ref<Fighter3DInstance> attacker_clone;
    // None when the attacker targets itself.
    engine::Ref<Fighter3DInstance> defender_clone;
    bool scale_attacker_to_defender_size = false;
    std::array<engine::Ref<Fighter3DProjectile>, kProjectiles> projectile_clones;
    animation_type_t animation_type = animation_type_t::attack;
    glm::vec3 attacker_relativeToPositionMarker_localScale{1}, attacker_relativeToPositionMarker_localPosition{0};
    glm::quat attacker_relativeToPositionMarker_localRotation{1, 0, 0, 0};
    glm::vec3 curr_sim_vec_attacker{0};
    glm::vec3 attacker_introAndMods_localScale{1}, attacker_introAndMods_localPosition{0};
    glm::quat attacker_introAndMods_localRotation{1, 0, 0, 0};
    glm::vec3 defender_relativeToPositionMarker_localScale{1}, defender_relativeToPositionMarker_localPosition{0};
    glm::quat defender_relativeToPositionMarker_localRotation{1, 0, 0, 0};
    glm::vec3 curr_sim_vec_defender{0};
    // Per projectile: its point in the layout, its marker's local scale and position.
    std::array<glm::vec3, kProjectiles> projectile_localPosition{};
    std::array<glm::vec3, kProjectiles> projectile_relativeToPositionMarker_localScale{};
    std::array<glm::vec3, kProjectiles> projectile_relativeToPositionMarker_localPosition{};
    float attacker_attackAnimation_alpha = 1;
    float attacker_introModsAnimation_alpha = 1;
    float defender_relativeToPositionMarker_alpha = 1;
    glm::vec3 attacker_clone_original_transform_position{0};
    glm::vec3 defender_clone_original_transform_position{0};
    float anm_dist_to_defender = 0;
    float anm_dist_from_attacker = 0;

    MoveAnimationClone2(Fighter3DInstance* attacker, Fighter3DInstance* defender);

    void Init(bool scale_attacker_to_defender_size);
    void UpdateAnimation(float intro_T, const CustomAnimationBindings* intro_clip, float attack_T,
                         const CustomAnimationBindings& attack_clip);
    void UpdateProjectile(int i, float attack_T, const CustomAnimationBindings& attack_clip);
    // Destroys the copies and the projectiles.
    void DestroyCopies();

    // Where v lies along A -> B, not clamped; 0 when A and B coincide.
    static float Vector3InverseLerp(const glm::vec3& A, const glm::vec3& B, const glm::vec3& v);

private:
    void SampleIntro(float intro_T, const CustomAnimationBindings& intro_clip);
    void SampleAttacker(float attack_T, const CustomAnimationBindings& attack_clip);
    void SampleDefender(float attack_T, const CustomAnimationBindings& attack_clip);
    void BlendScales();
    void ApplyOpacity();
    // The fighters' own positions now; the last recorded ones once a view is gone.
    glm::vec3 AttackerPosition() const;
    glm::vec3 DefenderPosition() const;

    // Made with a defender copy (which may be gone since).
    bool has_defender_;
};

}  // namespace zorbel
