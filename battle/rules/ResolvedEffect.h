#pragma once
// An effect turned into numbers: how much damage, how much healing, whether
// the blow is critical. One entry per tag type, in tag order.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/rules/BattleShared.h"
#include "battle/rules/SubEffect.h"

namespace zorbel {

class ResolvedEffect {
public:
    // The inner map of one tag type. "damage", "heal" and "crit" are the only
    // keys; an absent key is an empty optional.
    struct Values {
        std::optional<int32_t> damage;
        std::optional<int32_t> heal;
        std::optional<bool> crit;
        friend bool operator==(const Values&, const Values&) = default;
    };
    using Entry = std::pair<SubEffect::type_, Values>;

    void Resolve(const MoveText& move, std::string_view effect_name, std::optional<float> noob_bonus,
                 int32_t receiver_defense, int32_t on_cast_start_hp, const BattleShared::creature_skills_& on_cast_skills,
                 int32_t move_index, std::string_view attacker_shiny_str);

    static double LerpDouble(double a, double b, double t);
    static double LerpDoubleUnclamped(double a, double b, double t) { return a + (b - a) * t; }
    static float GetDamageEscalationModifier(int32_t turns);

    // Insertion-ordered; a type that occurs twice in a tag list keeps its first entry.
    std::vector<Entry> finalized_sub_effects;
};

}  // namespace zorbel
