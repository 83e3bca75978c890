#pragma once
// One fighter of the crowd prototype. On every fixed step its brain walks it,
// keeps it registered in the chunk under it, picks a target in its own chunk
// or the 3 x 3 block around it, and, when close enough, plays one of its
// creature's moves on the target through its 3D view. Two enemies take turns
// through the attack advantage. Hits change nothing: no hit points are lost.
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "prototype/FighterData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorbel {

class Fighter3D;
class SimulatorFloorChunk;

class SimulatorFighter : public engine::Component {
    ENGINE_COMPONENT(SimulatorFighter, engine::Component)

public:
    enum class fighter_state_t { idle_wandering = 0, attacking = 1, being_attacked = 2, DYING = 3 };
    enum class attack_style { self = 0, vs_ally = 1, vs_enemy = 2 };
    enum class target_type_ { enemy = 0, ally = 1 };

    static constexpr float kWalkPerStep = 0.03f;
    static constexpr float kAttackReach = 3.5f;
    static constexpr float kBouncePerStep = 0.1f;
    static constexpr float kDieSeconds = 1.5f;

    // Set in the scene.
    engine::Ref<engine::GameObject> bounce;
    engine::Ref<Fighter3D> fighter_3d;

    int32_t team_id = 0;
    int32_t curr_chunk_x = -999, curr_chunk_z = -999;
    engine::Ref<SimulatorFloorChunk> chunk_within;
    float scale = 0;
    std::string animal_a, animal_b;
    int32_t hp = 0, start_hp = 0;
    int32_t max_brain_n_attacks = 2;
    // Attacks on enemies since the last completed move on itself or a teammate.
    int32_t brain_n_attacks = 0;
    int32_t max_ticks_til_check_chunk = 60;
    int32_t ticks_til_check_chunk = 0;
    int32_t min_ticks_til_change_dir = 25, max_ticks_til_change_dir = 40;
    int32_t ticks_til_change_dir = 0;
    int32_t min_ticks_til_attack = 25, max_ticks_til_attack = 40;
    int32_t ticks_til_attack = 0;
    bool has_attack_advantage = false;
    fighter_state_t fighter_state = fighter_state_t::idle_wandering;
    float bounce_anm_progress = 0;
    std::vector<engine::Ref<SimulatorFighter>> curr_attacking_targets;
    bool in_view = true;
    // An enemy, a teammate or itself.
    engine::Ref<SimulatorFighter> primary_target;
    glm::vec3 move_dir{0, 0, 0};

    void Init(const std::string& animal_a, const std::string& animal_b, std::shared_ptr<engine::Sprite> animal_img,
              int32_t team_id, int32_t x, int32_t z, const std::string& shiny_str);

    void CalcChunk();
    void UpdateInView(bool in_view);
    void ShiftToNewPosition(const glm::vec3& position);

    void ScanForEnemy();
    void ScanForAlly();
    SimulatorFighter* SearchNearbyChunksForTarget(int32_t width, target_type_ scan_for) const;
    std::vector<std::string> GetCheckCoords(int32_t width) const;

    bool HasSelfCastMove() const;
    bool HasAllyCastMove() const;
    bool HasAttackMove() const;
    int32_t GetRandomSelfCastMove() const;
    int32_t GetRandomAllyCastMove() const;
    int32_t GetRandomAttackMove() const;

    void ChangeDirection();
    void BeginAttack(int32_t chosen_move, attack_style style);
    std::vector<SimulatorFighter*> AcquireAllTargets(const FighterMove& move, int32_t applicator_id) const;

    // Called back by the view during an attack.
    void HitEnemy();
    void RequestNewTargets();
    void AttackComplete();

    void Die();
    engine::Routine DelayedDie();

    const FighterData* Record() const { return record_.get(); }
    void SetPrimaryTarget(SimulatorFighter* target);

    static void Reflect(engine::TypeBuilder<SimulatorFighter>& type);

protected:
    void FixedUpdate() override;

private:
    void ChooseTarget();
    void TryAttack();
    void Bounce();
    bool Suits(const SimulatorFighter& candidate, target_type_ scan_for) const;
    SimulatorFighter* NearbyTarget(target_type_ scan_for) const;
    const FighterMove* PlayingMove() const;

    std::shared_ptr<const FighterData> record_;
    // The primary target's team, still known once the target is gone.
    int32_t primary_target_team_ = 0;
};

}  // namespace zorbel
