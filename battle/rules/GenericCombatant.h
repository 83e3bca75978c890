#pragma once
// The rules state of one fighter: level, side, hit points, skills and the
// lasting effects on it. It talks to the screen only through CombatantCallbacks,
// which the fighter view implements.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/BattleShared.h"
#include "battle/rules/LastingEffect.h"
#include "battle/rules/MoveText.h"
#include "battle/rules/ResolvedEffect.h"
#include "engine/graphics/Color.h"
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"

namespace zorbel {

// What the rules announce to the fighter's view. Every call is optional: the
// defaults do nothing.
class CombatantCallbacks {
public:
    virtual ~CombatantCallbacks() = default;
    virtual void FunctionRedrawHealthbar() {}
    virtual void FunctionShowSplat(int32_t /*hp_change*/, bool /*contains_critical*/) {}
    virtual void FunctionChangeColor(const engine::Color& /*colour*/) {}
    virtual void FunctionRedrawIndicators() {}
    virtual void FunctionShowParticles(bool /*create_particles*/, const MoveData& /*move*/, const std::string& /*effect_name*/) {}
    virtual void FunctionShowTickTock(const MoveData& /*move*/, const std::string& /*effect_name*/, bool /*on_expire*/) {}
    virtual void FunctionShowTrap(const MoveData& /*move*/, const std::string& /*effect_name*/, bool /*on_activated*/) {}
    virtual void FunctionShowMissDodge(BattleShared::hit_miss_dodge /*result*/) {}
};

class GenericCombatant {
public:
    using EffectList = std::vector<std::shared_ptr<LastingEffect>>;

    // Reads the skills from the stats and sets full hit points. The callbacks
    // may be null; they must outlive the combatant otherwise.
    engine::Status Init(int32_t creature_level, int32_t team, const CreatureStats& stats,
                        CombatantCallbacks* view_callbacks, std::string shiny_kind);

    int32_t GetSkill(std::string_view name) const;
    int32_t GetSkill(BattleShared::skill which) const;
    BattleShared::creature_skills_ CurrentSkills() const;

    bool IsStunned() const;
    bool IsUntouchable() const;
    bool HasGoodReflect() const;
    bool HasBadReflect() const;
    bool HasEffectActive(SubEffect::type_ type, bool& cast_by_own_side) const;

    void Die();

    void ApplyResolvedEffect(const ResolvedEffect& resolved, bool show_splats);

    void QueueIfNecessary(const MoveData& move, const std::string& effect_name, GenericCombatant* caster,
                          bool on_APL_RPT, int32_t cast_start_hp, const BattleShared::creature_skills_& cast_skills,
                          int32_t move_slot, const std::string& caster_shiny);
    void QueueLastingEffect(const MoveData& move, const std::string& effect_name, GenericCombatant* caster,
                            LastingEffect::lasting_effect_style effect_style, int32_t cast_start_hp,
                            const BattleShared::creature_skills_& cast_skills, int32_t move_slot, int32_t countdown,
                            const std::string& caster_shiny);
    static void RemoveOne(SubEffect::type_ type, std::vector<SubEffect>& tags);

    void AdvanceAllRepeatEffects();
    void SpringTrapsOnMoved();
    void SpringTrapsOnAttacked(GenericCombatant* sprung_by);

    // The view's callbacks, or a set that does nothing.
    CombatantCallbacks& callbacks() const;

    int32_t level = 0;
    int32_t team_id = 0;
    int32_t start_hp = 0;
    int32_t curr_hp = 0;
    bool dead = false;
    std::string shiny_str;
    BattleShared::creature_skills_ start_skills;
    EffectList lasting_effects_to_add;
    EffectList lasting_effects_added;

private:
    CombatantCallbacks* callbacks_ = nullptr;
};

}  // namespace zorbel
