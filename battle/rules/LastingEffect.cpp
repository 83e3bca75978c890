/*
 * Carries one cast effect through its life on a fighter as a repeat, a trap or a countdown. The
 * cast's hit points, skills and shiny text are stored on construction, so later applications use
 * the caster as it was then, against the receiver's defense at that moment. NeedsToReapply,
 * TrapSprungVisualMustBeShown and TrapMustBeApplied tell which step is due, and carrying it out
 * sets the flags that move the effect on; removal is left to the holder's AdvanceAllRepeatEffects.
 */
#include "battle/rules/LastingEffect.h"

#include <utility>

#include "battle/rules/GenericCombatant.h"
#include "battle/rules/ResolvedEffect.h"
#include "battle/rules/RulesLog.h"
#include "battle/rules/RulesMath.h"

namespace zorbel {
namespace {

using Intensity = SubEffect::length_or_intensity_;

int32_t TurnsOfLength(Intensity word) {
    switch (word) {
        case Intensity::short_: return 3;
        case Intensity::shortMed_: return 4;
        case Intensity::med_: return 5;
        case Intensity::medLong_: return 6;
        case Intensity::long_: return 7;
        default:
            RulesLog("ERROR: unknown length_or_intensity encountered");
            return 3;
    }
}

}  // namespace

LastingEffect::LastingEffect(MoveData move, std::string effect, GenericCombatant* caster,
                             lasting_effect_style effect_style, const GenericCombatant& holder, int32_t cast_start_hp,
                             const BattleShared::creature_skills_& cast_skills, int32_t move_slot, int32_t countdown,
                             std::string caster_shiny)
    : move_data(std::move(move)),
      effect_name(std::move(effect)),
      move_index(move_slot),
      on_cast_start_hp(cast_start_hp),
      on_cast_skills(cast_skills),
      attacker_shiny_str(std::move(caster_shiny)),
      style(effect_style),
      original_caster(caster) {
    // The parameters were moved from above, so the move and its texts must be read from the
    // members here.
    switch (style) {
        case lasting_effect_style::reapply_every_turn:
        case lasting_effect_style::exist_but_dont_reapply:
            APL_RPT_applications_remaining = LastingTurns(*move_data, effect_name, attacker_shiny_str);
            break;
        case lasting_effect_style::trap: {
            // A trap on an opposing fighter, or one without a caster, springs when its holder
            // moves; one on the caster's own side waits for an attack.
            const bool other_side = !original_caster || holder.team_id != original_caster->team_id;
            APL_TRP_activation_logic = other_side ? trap_activation_logic::if_move_at_all : trap_activation_logic::if_self_attacked;
            break;
        }
        case lasting_effect_style::countdown: APL_DLY_turns_til_expire = countdown; break;
        case lasting_effect_style::undefined: break;
    }
}

// The first LENGTH tag sets the turns, with 3 when there is none. A shiny caster scales them and
// the fraction is dropped: 5 turns at a multiplier of 1.5 give 7.5, so 7.
int32_t LastingEffect::LastingTurns(const MoveText& move, std::string_view effect_name, std::string_view caster_shiny) {
    int32_t turns = 3;
    for (const SubEffect& tag : BattleShared::SubEffectsOf(move, effect_name)) {
        if (tag.type == SubEffect::type_::LENGTH) {
            turns = TurnsOfLength(tag.length_or_intensity);
            break;
        }
    }
    if (!caster_shiny.empty()) {
        turns = TruncateToInt(static_cast<float>(turns) * BattleShared::GetShinyMultiplier(caster_shiny));
    }
    return turns;
}

bool LastingEffect::NeedsToReapply() const {
    if (just_added) return false;
    switch (style) {
        case lasting_effect_style::reapply_every_turn: return !APL_RPT_applied_this_turn;
        // APL_DLY_apply_now outranks the tick flag, so an expiring countdown is due twice in one
        // turn, first for its tick and then for its effect.
        case lasting_effect_style::countdown: return APL_DLY_apply_now || !APL_DLY_tick_tocked_this_turn;
        default: return false;
    }
}

void LastingEffect::ReApply(GenericCombatant& holder, std::optional<float> noob_bonus) {
    switch (style) {
        case lasting_effect_style::reapply_every_turn: ApplyAsRepeat(holder, noob_bonus); break;
        case lasting_effect_style::countdown:
            if (APL_DLY_apply_now) {
                ApplyAsCountdownExpired(holder, noob_bonus);
            } else {
                // At 1 this tick is the last. The next ReApply call must come before the turn
                // advance, which lowers the count to 0 and removes the effect even if it was not
                // applied.
                const bool expires = APL_DLY_turns_til_expire == 1;
                holder.callbacks().FunctionShowTickTock(move_data, effect_name, expires);
                APL_DLY_apply_now = expires;
                APL_DLY_tick_tocked_this_turn = true;
            }
            break;
        default: break;
    }
}

void LastingEffect::ResolveOnto(GenericCombatant& receiver, std::optional<float> noob_bonus) const {
    ResolvedEffect resolved;
    resolved.Resolve(*move_data, effect_name, noob_bonus, receiver.GetSkill(BattleShared::skill::defense),
                     on_cast_start_hp, on_cast_skills, move_index, attacker_shiny_str);
    receiver.ApplyResolvedEffect(resolved, true);
}

void LastingEffect::ApplyAsRepeat(GenericCombatant& holder, std::optional<float> noob_bonus) {
    // Resolving can purge this very effect from the holder's list; the extra reference keeps the
    // members alive for the lines below.
    const auto keep_alive = shared_from_this();
    ResolveOnto(holder, noob_bonus);
    APL_RPT_applied_this_turn = true;
    holder.callbacks().FunctionShowParticles(true, move_data, effect_name);
}

void LastingEffect::ApplyAsCountdownExpired(GenericCombatant& holder, std::optional<float> noob_bonus) {
    const auto keep_alive = shared_from_this();
    ResolveOnto(holder, noob_bonus);
    // Stat changes and effects with LAST live on as a new queued effect, since this one is about
    // to expire.
    holder.QueueIfNecessary(move_data, effect_name, original_caster, false, on_cast_start_hp, on_cast_skills, move_index,
                            attacker_shiny_str);
    // Left set, this flag would make NeedsToReapply ask for the same effect again.
    APL_DLY_apply_now = false;
    holder.callbacks().FunctionShowParticles(true, move_data, effect_name);
}

bool LastingEffect::TrapSprungVisualMustBeShown() const {
    return !just_added && style == lasting_effect_style::trap && APL_TRP_sprung && !APL_TRP_applied &&
           !APL_TRP_sprung_visual_shown;
}

void LastingEffect::ShowTrapSprungVisual(GenericCombatant& holder) {
    holder.callbacks().FunctionShowTrap(move_data, effect_name, true);
    APL_TRP_sprung_visual_shown = true;
}

bool LastingEffect::TrapMustBeApplied() const {
    return !just_added && style == lasting_effect_style::trap && APL_TRP_sprung && APL_TRP_sprung_visual_shown &&
           !APL_TRP_applied;
}

void LastingEffect::ApplyAsTrap(GenericCombatant& holder, std::optional<float> noob_bonus) {
    const auto keep_alive = shared_from_this();
    const bool on_attacker = APL_TRP_activation_logic == trap_activation_logic::if_self_attacked;
    // Picks the recorded attacker for a trap sprung by an attack and the holder otherwise; defense
    // is then read from whichever was picked.
    GenericCombatant& receiver = on_attacker && APL_TRP_sprung_by ? *APL_TRP_sprung_by : holder;
    ResolvedEffect resolved;
    resolved.Resolve(*move_data, effect_name, noob_bonus, receiver.GetSkill(BattleShared::skill::defense),
                     on_cast_start_hp, on_cast_skills, move_index, attacker_shiny_str);
    // Set before the receiver's callbacks run, so TrapMustBeApplied is already false by then.
    APL_TRP_applied = true;
    receiver.ApplyResolvedEffect(resolved, true);
    receiver.QueueIfNecessary(move_data, effect_name, original_caster, false, on_cast_start_hp, on_cast_skills,
                              move_index, attacker_shiny_str);
    receiver.callbacks().FunctionShowParticles(true, move_data, effect_name);
}

}  // namespace zorbel
