#pragma once
// The two catalogues' records: an attack animation and an intro or modifier
// animation, each an authored clip of a reference window. Plain records built
// by BattleSharedView::Init; a move text names them per applicator.
#include <string>

namespace zorbel {

struct AttackAnimationDefine {
    // Whether the attacker is drawn over or under the defender in that attack.
    enum class overlap_type { undefined = 0, attacker_over_defender = 1, attacker_under_defender = 2 };

    AttackAnimationDefine(std::string name, overlap_type overlap)
        : animation_name(std::move(name)), overlap_type_(overlap) {}

    std::string animation_name;
    overlap_type overlap_type_;
};

struct MoveIntro {
    MoveIntro(std::string name, bool loops, float delay)
        : animation_name(std::move(name)), looping(loops), delay_until_attack(delay) {}

    std::string animation_name;
    // Repeats, also while the attack plays, until the move animation ends.
    bool looping;
    // Seconds from the start of the intro to the start of the attack.
    float delay_until_attack;
};

}  // namespace zorbel
