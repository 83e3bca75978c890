/*
 * Builds the record of one applied effect and, on request, takes a snapshot of its caster's
 * numbers.
 */
#include "battle/rules/Applicator.h"

#include <utility>

#include "battle/rules/GenericCombatant.h"

namespace zorbel {

Applicator::Applicator(applicator_style style, apply_target target, std::string effect, MoveData move,
                       GenericCombatant* attacker, int32_t id, std::string countdown, int32_t move_slot, int32_t reflects)
    : applicator_style_(style),
      apply_target_(target),
      effect_apply(std::move(effect)),
      move_data(std::move(move)),
      attacker_(attacker),
      applicator_id(id),
      countdown_duration(std::move(countdown)),
      n_reflects(reflects),
      move_index(move_slot) {}

void Applicator::NoteSkills() {
    // Without a caster the snapshot keeps its earlier values.
    if (!attacker_) return;
    // These are copies, so later changes to the caster's skills do not alter strikes that use this
    // applicator; a second call overwrites them.
    on_cast_start_hp = attacker_->start_hp;
    on_cast_skills = attacker_->CurrentSkills();
}

}  // namespace zorbel
