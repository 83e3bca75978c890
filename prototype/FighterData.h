#pragma once
// A crowd fighter's creature as the prototype reads it from the creature's
// stats: the six skills, the four moves with their applicators and effects,
// and which moves go on whom. Plain records, built once per team and shared
// by every fighter of the team; nothing changes them after loading.
#include "battle/MoveAnimationDefines.h"
#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/SubEffect.h"
#include "engine/graphics/Color.h"
#include "prototype/CustomAnimationBindings.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

// The move text's words: the same numbers as the battle's.
struct FighterApplicator {
    using applicator_style = Applicator::applicator_style;
    using apply_target = Applicator::apply_target;
    using length_or_intensity_t = SubEffect::length_or_intensity_;

    applicator_style applicator_style_ = applicator_style::unknown;
    apply_target apply_target_ = apply_target::unknown;
    // A key of the move's all_effects (a malformed text may name none).
    std::string effect_apply;
    length_or_intensity_t length_or_intensity = length_or_intensity_t::unknown;
    // Empty, "None" or "none": no intro sound.
    std::string intro_sfx;
    std::shared_ptr<const CustomAnimationBindings> intro_bindings;
    // Never null once the creature is loaded: the blank clip stands in.
    std::shared_ptr<const CustomAnimationBindings> attack_bindings;
    bool caster_change_color = false;
    // The intro's catalogue entry: whether it loops and the pause after it.
    std::optional<MoveIntro> intro;

    // Codes and words are compared exactly, letter case included.
    static applicator_style GetApplicatorStyle(std::string_view code);
    static apply_target GetApplyTarget(std::string_view code);
    static length_or_intensity_t GetLengthOrIntensity(std::string_view word);
};

struct FighterSubeffect {
    using sub_effect_type = SubEffect::type_;

    sub_effect_type type = sub_effect_type::unknown;
    // The tag as written, for a tag with an argument.
    std::string DEBUG_typeStr;
    FighterApplicator::length_or_intensity_t length_or_intensity = FighterApplicator::length_or_intensity_t::unknown;
    std::map<std::string, std::string> additional_data;
};

struct FighterEffect {
    std::string particle_sfx;
    std::string particle_emission_style;
    std::string particle_symbol;
    engine::Color particle_color = engine::Color::clear();
    std::vector<FighterSubeffect> effects_;
};

struct FighterMove {
    std::string move_name;
    std::string description;
    std::vector<FighterApplicator> initial_apply;
    std::map<std::string, FighterEffect, std::less<>> all_effects;

    // The applicator at that index, or null.
    const FighterApplicator* Applicator(int32_t index) const;
    // The effect an applicator names, or null.
    const FighterEffect* EffectOf(const FighterApplicator& applicator) const;
};

struct FighterData {
    BattleShared::creature_skills_ skills;
    FighterMove move_0, move_1, move_2, move_3;
    std::vector<int32_t> self_moves;
    std::vector<int32_t> ally_moves;
    std::vector<int32_t> attack_moves;

    // 0 to 3; null for any other index.
    const FighterMove* GetMoveById(int32_t id) const;
    std::array<FighterMove*, 4> Moves() { return {&move_0, &move_1, &move_2, &move_3}; }
};

// The effect tag list of an "E|Effect" value, as the prototype reads it.
std::vector<FighterSubeffect> ParseFighterSubeffects(std::string_view value);

}  // namespace zorbel
