#pragma once
// One target's copy of a move animation: the attacker's figure clone, the
// defender's (none for a move on oneself) and four projectiles. Every frame
// of the move it copies the reference figures' motion, scale, turn and
// opacity onto the stage, turning the reference attacker's travel from its
// rest spot towards the reference defender into travel from the real
// attacker's spot towards the real defender's, so one clip serves every pair
// of slots.
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>

#include <vector>

namespace zorbel {

class MoveAnimationClone {
public:
    // Note the argument order; records the clones' start positions and scales.
    MoveAnimationClone(engine::GameObject& attacker_clone, engine::GameObject* defender_clone,
                       std::vector<engine::Ref<engine::GameObject>> projectile_clones, engine::GameObject& attacker_og,
                       engine::GameObject* defender_og);

    // Copies the battle controller's reference figures for one frame.
    void UpdateAnimation();

    // Where `input` lies along A -> B: 0 at A, 1 at B, not clamped. Equal A
    // and B give 0 (there is no line to measure along).
    static float InverseLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& input);

    engine::Ref<engine::GameObject> attacker_og_;
    engine::Ref<engine::GameObject> defender_og_;
    engine::Ref<engine::GameObject> attacker_clone_3d;
    engine::Ref<engine::GameObject> defender_clone_3d;
    glm::vec3 attacker_start_pos_3d{0};
    glm::vec3 defender_start_pos_3d{0};
    glm::vec3 attacker_start_scale_3d{0};
    glm::vec3 defender_start_scale_3d{0};
    std::vector<engine::Ref<engine::GameObject>> projectile_clones_3d;
};

}  // namespace zorbel
