#pragma once
// One applicator of one use of a move: what is applied, in which style, to
// which target kind. Built afresh from the move text for every use, or as the
// reflected copy of another applicator.
#include <cstdint>
#include <string>

#include "battle/rules/BattleShared.h"
#include "battle/rules/MoveText.h"

namespace zorbel {

class GenericCombatant;

class Applicator {
public:
    enum class applicator_style { unknown = 0, apply_now = 1, apply_repeat = 2, apply_delay = 3, apply_trap = 4 };
    enum class apply_target { unknown = 0, self = 1, enemy = 2, ally = 3, all_enemies = 4, all_allies = 5, everyone = 6 };

    Applicator(applicator_style style, apply_target target, std::string effect, MoveData move,
               GenericCombatant* attacker, int32_t id, std::string countdown, int32_t move_slot, int32_t reflects);

    // Freezes the caster's start hit points and current skills for every strike
    // and lasting effect of this applicator.
    void NoteSkills();

    applicator_style applicator_style_;
    apply_target apply_target_;
    std::string effect_apply;
    MoveData move_data;
    GenericCombatant* attacker_;
    int32_t applicator_id;
    std::string countdown_duration;
    bool note_skills_when_appropriate = true;
    int32_t on_cast_start_hp = 0;
    BattleShared::creature_skills_ on_cast_skills;
    int32_t n_reflects;
    int32_t move_index;
    GenericCombatant* selected_target_ = nullptr;
    bool played_animation = false;
};

}  // namespace zorbel
