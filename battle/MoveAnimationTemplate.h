#pragma once
// What is being played for the current applicator of a move: its name (for
// the first applicator), the intro and attack clips, the caster's tint, the
// intro sound and the effect it applies. The battle controller fills it from
// the move text.
#include "battle/MoveAnimationDefines.h"
#include "engine/graphics/Color.h"

#include <optional>
#include <string>

namespace zorbel {

struct MoveAnimationTemplate {
    MoveAnimationTemplate(std::string name, std::optional<MoveIntro> alpha, std::optional<AttackAnimationDefine> beta,
                          engine::Color tint, std::string intro_sound, std::string effect)
        : move_name(std::move(name)),
          alpha_segment(std::move(alpha)),
          beta_segment(std::move(beta)),
          attacker_color(tint),
          alpha_sound(std::move(intro_sound)),
          apply_effect(std::move(effect)) {}

    // Shown as a notification when not empty.
    std::string move_name;
    std::optional<MoveIntro> alpha_segment;
    std::optional<AttackAnimationDefine> beta_segment;
    // Transparent black: no tint.
    engine::Color attacker_color;
    // "Intros/" + the sound's name, or empty.
    std::string alpha_sound;
    std::string apply_effect;
};

}  // namespace zorbel
