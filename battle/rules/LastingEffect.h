#pragma once
// One effect in force on one fighter (its holder): a stat change that holds
// for some turns, damage or healing that comes back every turn, a countdown,
// or a trap. Owned by the holder's lists; callers that run one of the
// per-turn operations keep their own reference for the call, because the
// operation may purify the holder and drop the effect from its list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/rules/BattleShared.h"
#include "battle/rules/MoveText.h"

namespace zorbel {

class GenericCombatant;

class LastingEffect : public std::enable_shared_from_this<LastingEffect> {
public:
    enum class lasting_effect_style { undefined = 0, reapply_every_turn = 1, exist_but_dont_reapply = 2, trap = 3, countdown = 4 };
    enum class trap_activation_logic { if_self_attacked = 0, if_move_at_all = 1 };

    LastingEffect(MoveData move, std::string effect, GenericCombatant* caster, lasting_effect_style effect_style,
                  const GenericCombatant& holder, int32_t cast_start_hp, const BattleShared::creature_skills_& cast_skills,
                  int32_t move_slot, int32_t countdown, std::string caster_shiny);

    bool NeedsToReapply() const;
    void ReApply(GenericCombatant& holder, std::optional<float> noob_bonus);
    void ApplyAsRepeat(GenericCombatant& holder, std::optional<float> noob_bonus);
    void ApplyAsCountdownExpired(GenericCombatant& holder, std::optional<float> noob_bonus);

    bool TrapSprungVisualMustBeShown() const;
    void ShowTrapSprungVisual(GenericCombatant& holder);
    bool TrapMustBeApplied() const;
    void ApplyAsTrap(GenericCombatant& holder, std::optional<float> noob_bonus);

    // The turns a repeating or standing effect lasts: its "LENGTH" word, scaled
    // by a shiny caster.
    static int32_t LastingTurns(const MoveText& move, std::string_view effect_name, std::string_view caster_shiny);

    MoveData move_data;
    std::string effect_name;
    int32_t move_index;
    int32_t on_cast_start_hp;
    BattleShared::creature_skills_ on_cast_skills;
    std::string attacker_shiny_str;
    lasting_effect_style style;
    bool just_added = true;
    int32_t APL_RPT_applications_remaining = 0;
    bool APL_RPT_applied_this_turn = false;
    int32_t APL_DLY_turns_til_expire = 0;
    bool APL_DLY_tick_tocked_this_turn = false;
    bool APL_DLY_apply_now = false;
    bool APL_TRP_sprung = false;
    bool APL_TRP_sprung_visual_shown = false;
    bool APL_TRP_applied = false;
    trap_activation_logic APL_TRP_activation_logic = trap_activation_logic::if_self_attacked;
    GenericCombatant* APL_TRP_sprung_by = nullptr;
    GenericCombatant* original_caster;

private:
    // Resolves the effect with the frozen cast values against `receiver` and applies it there.
    void ResolveOnto(GenericCombatant& receiver, std::optional<float> noob_bonus) const;
};

}  // namespace zorbel
