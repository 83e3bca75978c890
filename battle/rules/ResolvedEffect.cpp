/*
 * Turns one named effect of a move into numbers: damage, healing and whether the blow is critical.
 * Resolve walks the effect's tags in order and passes the damage and heal tags to helpers that
 * start from a random share of the caster's hit points and scale it by the tag's intensity. Damage
 * then goes through defense, a critical roll, the noob bonus and turn escalation, cut to a whole
 * number after each step. The helpers draw from the battle's shared random source, so the order
 * and number of draws are part of the result.
 */
#include "battle/rules/ResolvedEffect.h"

#include <algorithm>

#include "battle/rules/RulesLog.h"
#include "battle/rules/RulesMath.h"

namespace zorbel {
namespace {

using Intensity = SubEffect::length_or_intensity_;
using Type = SubEffect::type_;

// The scale of a damage or heal tag; none for a word outside the intensity
// family, which leaves the value unscaled.
std::optional<float> IntensityMultiplier(Intensity intensity, int32_t move_index) {
    // move_index counts from 0, so 3 is the fourth move, which has the larger multiplier at every
    // intensity.
    const bool fourth = move_index == 3;
    switch (intensity) {
        case Intensity::low_: return fourth ? 1.0f : 0.8f;
        case Intensity::lowMed_: return fourth ? 1.15f : 0.9f;
        case Intensity::med_: return fourth ? 1.333f : 1.0f;
        case Intensity::medHigh_: return fourth ? 1.5f : 1.333f;
        case Intensity::high_: return fourth ? 2.0f : 1.75f;
        // Length words such as "short" or "long" land here too, as does a tag without an argument.
        default:
            RulesLog("ERROR: unknown length_or_intensity encountered");
            return std::nullopt;
    }
}

int32_t Scale(int32_t base, Intensity intensity, int32_t move_index) {
    const auto multiplier = IntensityMultiplier(intensity, move_index);
    // A base of 100 at "med" stays 100 on the first three moves and becomes 133 on the fourth.
    return multiplier ? TruncateToInt(static_cast<float>(base) * *multiplier) : base;
}

// A fraction of the caster's start hit points, drawn between the two bounds of
// the skill: 9 % to 13 % at 0, 28 % to 36 % at 10, linear beyond.
int32_t DrawnBase(double skill_tenths, int32_t on_cast_start_hp) {
    // The argument is the skill divided by 10, so skill 6 arrives as 0.6 and gives bounds of 20.4
    // % and 26.8 %. Takes one random draw.
    const double low = ResolvedEffect::LerpDoubleUnclamped(0.09, 0.28, skill_tenths);
    const double high = ResolvedEffect::LerpDoubleUnclamped(0.13, 0.36, skill_tenths);
    const double fraction = ResolvedEffect::LerpDouble(low, high, BattleShared::GetRandomValue());
    return TruncateToInt(fraction * static_cast<double>(on_cast_start_hp));
}

int32_t TurnsProgressed() {
    return BattleShared::battle_progress ? BattleShared::battle_progress->total_turns() : 0;
}

int32_t AutomaticDamage() {
    const int32_t avg_hp = BattleShared::battle_progress ? BattleShared::battle_progress->avg_hp() : 0;
    const int32_t base = TruncateToInt(static_cast<float>(avg_hp) * 0.08f);
    // Truncated twice: an average of 110 hit points gives 8.8, cut to 8, and ten turns in that
    // becomes 12, not 13.
    const int32_t damage = TruncateToInt(ResolvedEffect::GetDamageEscalationModifier(TurnsProgressed()) * static_cast<float>(base));
    // Without a battle in progress the average is 0, and the tag still costs one hit point.
    return damage == 0 ? 1 : damage;
}

ResolvedEffect::Values Damage(const SubEffect& tag, std::optional<float> noob_bonus, int32_t receiver_defense,
                              int32_t on_cast_start_hp, const BattleShared::creature_skills_& on_cast_skills,
                              int32_t move_index, std::string_view attacker_shiny_str) {
    ResolvedEffect::Values values;
    int32_t base = DrawnBase(static_cast<double>(on_cast_skills.attack) / 10.0, on_cast_start_hp);
    base = Scale(base, tag.length_or_intensity, move_index);
    if (!attacker_shiny_str.empty()) RulesLog("base_damage=" + std::to_string(base));

    const double defense = static_cast<double>(receiver_defense) / 10.0;
    // At defense 6 the blow keeps between 80 % and 85 % of its base; this is the second draw.
    const double kept = ResolvedEffect::LerpDouble(ResolvedEffect::LerpDoubleUnclamped(1.0, 0.75, defense),
                                                   ResolvedEffect::LerpDoubleUnclamped(0.98, 0.68, defense),
                                                   BattleShared::GetRandomValue());
    int32_t damage = TruncateToInt(kept * static_cast<double>(base));

    const double luck = static_cast<double>(on_cast_skills.luck) / 10.0;
    // Luck 6 gives a chance of 23.8 %. The bonus is drawn only on a critical, so the number of
    // draws depends on this roll.
    if (BattleShared::GetRandomValue() < 0.1 + 0.23 * luck) {
        const double bonus = BattleShared::GetRandomRange(0.1, 0.25);
        damage = SaturatingAdd(damage, TruncateToInt(bonus * static_cast<double>(damage)));
        // Set only on a critical; otherwise the optional stays empty rather than false.
        values.crit = true;
    }

    if (noob_bonus) {
        // A bonus of 0 quadruples the damage, 0.5 gives 2.5 times, and 1 or more leaves it as it
        // is.
        const float factor = 4.0f - 3.0f * std::min(*noob_bonus, 1.0f);
        damage = TruncateToInt(factor * static_cast<float>(damage));
    }

    damage = TruncateToInt(ResolvedEffect::GetDamageEscalationModifier(TurnsProgressed()) * static_cast<float>(damage));
    // A resolved hit deals at least 1, however far the truncations brought it down.
    values.damage = damage <= 1 ? 1 : damage;
    return values;
}

// Driven by vitality, with a single draw; defense, criticals and turn escalation play no part in
// healing.
ResolvedEffect::Values Heal(const SubEffect& tag, int32_t on_cast_start_hp,
                            const BattleShared::creature_skills_& on_cast_skills, int32_t move_index) {
    const int32_t base = DrawnBase(static_cast<double>(on_cast_skills.vitality) / 10.0, on_cast_start_hp);
    ResolvedEffect::Values values;
    values.heal = Scale(base, tag.length_or_intensity, move_index);
    return values;
}

}  // namespace

void ResolvedEffect::Resolve(const MoveText& move, std::string_view effect_name, std::optional<float> noob_bonus,
                             int32_t receiver_defense, int32_t on_cast_start_hp,
                             const BattleShared::creature_skills_& on_cast_skills, int32_t move_index,
                             std::string_view attacker_shiny_str) {
    // The object can be resolved again: results of an earlier call are dropped first.
    finalized_sub_effects.clear();
    for (const SubEffect& tag : BattleShared::SubEffectsOf(move, effect_name)) {
        // One entry per type: a repeated tag is ignored, and draws nothing.
        const bool seen = std::any_of(finalized_sub_effects.begin(), finalized_sub_effects.end(),
                                      [&](const Entry& entry) { return entry.first == tag.type; });
        if (seen) continue;
        Values values;
        switch (tag.type) {
            case Type::EFF_AUTO_DEC_HP: values.damage = AutomaticDamage(); break;
            case Type::EFF_INC_HP: values = Heal(tag, on_cast_start_hp, on_cast_skills, move_index); break;
            case Type::EFF_DEC_HP:
                values = Damage(tag, noob_bonus, receiver_defense, on_cast_start_hp, on_cast_skills, move_index,
                                attacker_shiny_str);
                break;
            // Other tags still get an entry, with all three values empty, so the list also records
            // which tags the effect has.
            default: break;
        }
        finalized_sub_effects.emplace_back(tag.type, values);
    }
}

// Clamping t keeps a roll between its bounds, while the unclamped form lets skills above 10 go on
// growing.
double ResolvedEffect::LerpDouble(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }

// Linear and without a cap: 1 at turn 0, 1.5 at turn 10, 2 at turn 20.
float ResolvedEffect::GetDamageEscalationModifier(int32_t turns) { return 1.0f + 0.05f * static_cast<float>(turns); }

}  // namespace zorbel
