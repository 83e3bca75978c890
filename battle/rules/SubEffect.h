#pragma once
// One tag of an effect's tag list ("EFF_DEC_HP(med)", "LAST", ...). Names and
// words are matched exactly and case-sensitively; anything else is `unknown`.
// All that the rules and the battle's tag texts know of each tag type is its
// row of `kSubEffectKinds`.
#include "battle/rules/BattleSkill.h"
#include "engine/core/KindTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel {

class SubEffect {
public:
    // A new type goes last, with its row in `kSubEffectKinds`.
    enum class type_ {
        unknown = 0,
        EFF_DEC_HP = 1,
        EFF_INC_HP = 2,
        EFF_INC_IN_DMG = 3,
        EFF_DEC_IN_DMG = 4,
        EFF_INC_OUT_DMG = 5,
        EFF_DEC_OUT_DMG = 6,
        EFF_IMP_HIT = 7,
        EFF_REF_DMG = 8,
        EFF_INC_ACC = 9,
        EFF_DEC_ACC = 10,
        EFF_INC_DG = 11,
        EFF_DEC_DG = 12,
        EFF_LSE_TRN = 13,
        EFF_INC_CRIT = 14,
        EFF_DEC_CRIT = 15,
        EFF_CANCEL = 16,
        LAST = 17,
        RAND = 18,
        LENGTH = 19,
        EFF_AUTO_DEC_HP = 20,
    };

    enum class length_or_intensity_ {
        unknown = 0,
        short_ = 1,
        low_ = 2,
        shortMed_ = 3,
        lowMed_ = 4,
        med_ = 5,
        medLong_ = 6,
        medHigh_ = 7,
        long_ = 8,
        high_ = 9,
    };

    // A bare tag: no length or intensity.
    explicit SubEffect(type_ tag) : type(tag) {}
    // A tag with its argument; an argument that is no known word is kept as
    // written in `unparsed_length_or_intensity`.
    SubEffect(type_ tag, std::string_view argument);

    static type_ StringToSubEffectType(std::string_view name);
    static length_or_intensity_ StringToLengthOrIntensity(std::string_view word);
    static std::string_view TypeName(type_ tag);

    type_ type = type_::unknown;
    length_or_intensity_ length_or_intensity = length_or_intensity_::unknown;
    std::string unparsed_length_or_intensity;
};

// Whether a lasting effect with the tag is harmful: a purify removes it.
enum class tag_harm { harmless, harmful, harmful_when_cast_by_other_side };

// The skill a stat tag moves while its effect lasts, and which way.
struct TagStatChange {
    battle_skill skill;
    int32_t direction;  // +1 or -1; the tag's text shows it as up or down arrows
};

// The chance that an effect with the tag fails, by intensity "low",
// "low-med", "med", "med-high" and "high".
using TagFailureRow = std::array<double, 5>;

// When the battle shows a tag's text over a fighter whose effect begins.
enum class tag_shown {
    never,
    always,
    repeating_only,  // only on an effect that is applied again every turn
    unaccounted,     // the type's own name, untranslated, with an error line
};

// The translation table of a tag's text.
enum class tag_table { general, arena };

struct SubEffectKind {
    SubEffect::type_ type;
    std::string_view name;
    // Lowers a skill or the turns of whom it lands on; a tag list of
    // debuffs and no damage gets an automatic damage tag.
    bool debuff = false;
    tag_harm harm = tag_harm::harmless;
    // The generated opponent finds a move useful that casts it on its own side.
    bool helpful = false;
    // Counted among the stat changes that share a move's damage.
    bool counts_as_stat_change = true;
    std::optional<TagFailureRow> failure;
    std::optional<TagStatChange> stat;
    std::string_view label;  // with the stat's arrows after it when `stat` is set
    tag_table table = tag_table::general;
    tag_shown shown = tag_shown::always;
};

namespace subeffect_kinds {
using T = SubEffect::type_;
using S = battle_skill;
inline constexpr TagFailureRow kUntouchableFails = {0.3, 0.4, 0.5, 0.6, 0.7};
inline constexpr TagFailureRow kReflectOrStunFails = {0.13, 0.23, 0.33, 0.43, 0.53};
inline constexpr TagFailureRow kPurifyFails = {0.05, 0.15, 0.25, 0.35, 0.45};
}  // namespace subeffect_kinds

inline constexpr std::array<SubEffectKind, 21> kSubEffectKinds = [] {
    using namespace subeffect_kinds;
    using enum tag_harm;
    using enum tag_shown;
    using enum tag_table;
    return std::array<SubEffectKind, 21>{{
        {.type = T::unknown, .name = "unknown", .shown = unaccounted},
        {.type = T::EFF_DEC_HP, .name = "EFF_DEC_HP", .harm = harmful, .counts_as_stat_change = false,
         .label = "Damage", .table = arena, .shown = repeating_only},
        {.type = T::EFF_INC_HP, .name = "EFF_INC_HP", .helpful = true, .counts_as_stat_change = false,
         .label = "Heal", .table = arena, .shown = repeating_only},
        {.type = T::EFF_INC_IN_DMG, .name = "EFF_INC_IN_DMG", .debuff = true, .harm = harmful,
         .stat = TagStatChange{S::defense, -1}, .label = "Defense"},
        {.type = T::EFF_DEC_IN_DMG, .name = "EFF_DEC_IN_DMG", .helpful = true,
         .stat = TagStatChange{S::defense, 1}, .label = "Defense"},
        {.type = T::EFF_INC_OUT_DMG, .name = "EFF_INC_OUT_DMG", .helpful = true,
         .stat = TagStatChange{S::attack, 1}, .label = "Attack"},
        {.type = T::EFF_DEC_OUT_DMG, .name = "EFF_DEC_OUT_DMG", .debuff = true, .harm = harmful,
         .stat = TagStatChange{S::attack, -1}, .label = "Attack"},
        {.type = T::EFF_IMP_HIT, .name = "EFF_IMP_HIT", .helpful = true, .failure = kUntouchableFails,
         .label = "Untouchable", .table = arena},
        {.type = T::EFF_REF_DMG, .name = "EFF_REF_DMG", .harm = harmful_when_cast_by_other_side, .helpful = true,
         .failure = kReflectOrStunFails, .label = "Reflect", .table = arena},
        {.type = T::EFF_INC_ACC, .name = "EFF_INC_ACC", .helpful = true,
         .stat = TagStatChange{S::accuracy, 1}, .label = "Accuracy"},
        {.type = T::EFF_DEC_ACC, .name = "EFF_DEC_ACC", .debuff = true, .harm = harmful,
         .stat = TagStatChange{S::accuracy, -1}, .label = "Accuracy"},
        {.type = T::EFF_INC_DG, .name = "EFF_INC_DG", .helpful = true,
         .stat = TagStatChange{S::dodge, 1}, .label = "Dodge"},
        {.type = T::EFF_DEC_DG, .name = "EFF_DEC_DG", .debuff = true, .harm = harmful,
         .stat = TagStatChange{S::dodge, -1}, .label = "Dodge"},
        {.type = T::EFF_LSE_TRN, .name = "EFF_LSE_TRN", .debuff = true, .harm = harmful,
         .failure = kReflectOrStunFails, .label = "Stunned", .table = arena},
        {.type = T::EFF_INC_CRIT, .name = "EFF_INC_CRIT", .helpful = true,
         .stat = TagStatChange{S::luck, 1}, .label = "Criticals", .table = arena},
        {.type = T::EFF_DEC_CRIT, .name = "EFF_DEC_CRIT", .debuff = true, .harm = harmful,
         .stat = TagStatChange{S::luck, -1}, .label = "Criticals", .table = arena},
        {.type = T::EFF_CANCEL, .name = "EFF_CANCEL", .helpful = true, .counts_as_stat_change = false,
         .failure = kPurifyFails, .label = "Purify", .table = arena, .shown = repeating_only},
        {.type = T::LAST, .name = "LAST", .counts_as_stat_change = false, .shown = never},
        {.type = T::RAND, .name = "RAND", .shown = unaccounted},
        {.type = T::LENGTH, .name = "LENGTH", .counts_as_stat_change = false, .shown = never},
        {.type = T::EFF_AUTO_DEC_HP, .name = "EFF_AUTO_DEC_HP", .harm = harmful, .counts_as_stat_change = false,
         .label = "Damage", .table = arena, .shown = repeating_only},
    }};
}();

static_assert(engine::HoldsARowPerValue(kSubEffectKinds, &SubEffectKind::type, SubEffect::type_::EFF_AUTO_DEC_HP),
              "kSubEffectKinds holds one row per SubEffect::type_, in the enum's order");

constexpr const SubEffectKind& KindOf(SubEffect::type_ type) { return kSubEffectKinds[static_cast<size_t>(type)]; }

}  // namespace zorbel
