/*
 * Turns the words of a creature's move text into typed values and finds moves, applicators and
 * effects in the loaded records. ParseFighterSubeffects splits a tag list and hands each piece to
 * ParsePiece, which separates the tag from its argument and converts both. Bad input raises no
 * error here: unmatched codes become unknown and failed lookups give null, so callers have to test
 * for both.
 */
#include "prototype/FighterData.h"

#include "battle/rules/MoveText.h"
#include "engine/text/Text.h"

#include <array>
#include <utility>

namespace zorbel {
namespace {

using style = FighterApplicator::applicator_style;
using target = FighterApplicator::apply_target;
using tag = FighterSubeffect::sub_effect_type;

constexpr std::array<std::pair<std::string_view, style>, 4> kStyles = {{
    {"APL_NOW", style::apply_now},
    {"APL_RPT", style::apply_repeat},
    {"APL_DLY", style::apply_delay},
    {"APL_TRP", style::apply_trap},
}};

constexpr std::array<std::pair<std::string_view, target>, 6> kTargets = {{
    {"SLF", target::self},
    {"ENM", target::enemy},
    {"ALI", target::ally},
    {"ENA", target::all_enemies},
    {"ALA", target::all_allies},
    {"EVR", target::everyone},
}};

// Returns the first exact match: "APL_DLY" gives apply_delay, while "apl_dly" or an empty code
// ends at Value::unknown. Value therefore has to be an enum with that member.
template <class Value, size_t N>
Value Lookup(const std::array<std::pair<std::string_view, Value>, N>& table, std::string_view code) {
    for (const auto& [text, value] : table) {
        if (text == code) return value;
    }
    return Value::unknown;
}

// The prototype knows the stat tags and LENGTH by name; LAST only bare, and
// RAND (and the battle's own EFF_AUTO_DEC_HP) not at all.
tag TagWithArgument(std::string_view name) {
    const tag type = SubEffect::StringToSubEffectType(name);
    // Relies on the enum's order: a tag added between EFF_DEC_HP and EFF_CANCEL is accepted here
    // as well.
    const bool stat_tag = type >= tag::EFF_DEC_HP && type <= tag::EFF_CANCEL;
    return stat_tag || type == tag::LENGTH ? type : tag::unknown;
}

FighterSubeffect ParsePiece(std::string_view piece) {
    FighterSubeffect subeffect;
    const size_t open = piece.find('(');
    if (open == std::string_view::npos) {
        if (piece == "LAST") subeffect.type = tag::LAST;
        return subeffect;
    }
    // Matched whole against ^(.*?)\((.*?)\)$: the name runs to the first "(",
    // the argument to the closing ")" that ends the piece. No match leaves both empty.
    std::string_view name, argument;
    // For "LENGTH(x)", open is 6 and the size is 9, so the argument is the one character at index
    // 7. "LENGTH(x)y" does not end in a bracket and keeps both parts empty.
    if (piece.back() == ')' && piece.size() >= open + 2) {
        name = piece.substr(0, open);
        argument = piece.substr(open + 1, piece.size() - open - 2);
    }
    subeffect.DEBUG_typeStr = std::string(name);
    subeffect.type = TagWithArgument(name);
    subeffect.length_or_intensity = FighterApplicator::GetLengthOrIntensity(argument);
    return subeffect;
}

}  // namespace

FighterApplicator::applicator_style FighterApplicator::GetApplicatorStyle(std::string_view code) {
    return Lookup(kStyles, code);
}

FighterApplicator::apply_target FighterApplicator::GetApplyTarget(std::string_view code) {
    return Lookup(kTargets, code);
}

FighterApplicator::length_or_intensity_t FighterApplicator::GetLengthOrIntensity(std::string_view word) {
    return SubEffect::StringToLengthOrIntensity(word);
}

const FighterApplicator* FighterMove::Applicator(int32_t index) const {
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= initial_apply.size()) return nullptr;
    return &initial_apply[static_cast<size_t>(index)];
}

const FighterEffect* FighterMove::EffectOf(const FighterApplicator& applicator) const {
    auto found = all_effects.find(applicator.effect_apply);
    return found == all_effects.end() ? nullptr : &found->second;
}

const FighterMove* FighterData::GetMoveById(int32_t id) const {
    switch (id) {
        case 0: return &move_0;
        case 1: return &move_1;
        case 2: return &move_2;
        case 3: return &move_3;
        default: return nullptr;
    }
}

std::vector<FighterSubeffect> ParseFighterSubeffects(std::string_view value) {
    std::vector<FighterSubeffect> subeffects;
    for (std::string_view piece : SplitTagList(value)) {
        // Blank pieces are dropped, but a piece with an unknown tag still gets its entry.
        if (!engine::IsEmptyOrWhiteSpace(piece)) subeffects.push_back(ParsePiece(piece));
    }
    return subeffects;
}

}  // namespace zorbel
