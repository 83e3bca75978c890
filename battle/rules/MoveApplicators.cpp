/*
 * Turns the items of a move's "Initial_Apply" value into applicators, in written order.
 * GetApplicatorsFromMoveData replaces a RAND effect by one of its two alternatives, drops items
 * aimed at teammates when none is alive, and numbers what is left. The RAND helpers judge an
 * effect by its tags and not by its name. MoveOnlyAppliesToFriendlies runs the same build in
 * preview mode and looks only at the targets.
 */
#include "battle/rules/MoveApplicators.h"

#include <algorithm>

#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"

namespace zorbel {
namespace {

// The grammar's item kinds carry the applicator's numbers.
static_assert(static_cast<int>(ApplicatorItem::Style::apply_trap) == static_cast<int>(Applicator::applicator_style::apply_trap));
// StyleOf and TargetOf cast by number, so both enums must list their kinds in the same order.
// Comparing one member catches a kind added before it on one side, but not two earlier kinds that
// trade places.
static_assert(static_cast<int>(ApplicatorItem::Target::everyone) == static_cast<int>(Applicator::apply_target::everyone));

Applicator::applicator_style StyleOf(ApplicatorItem::Style style) {
    return static_cast<Applicator::applicator_style>(static_cast<int>(style));
}

Applicator::apply_target TargetOf(ApplicatorItem::Target target) {
    return static_cast<Applicator::apply_target>(static_cast<int>(target));
}

bool TargetsTeammates(ApplicatorItem::Target target) {
    return target == ApplicatorItem::Target::ally || target == ApplicatorItem::Target::all_allies;
}

}  // namespace

engine::Result<std::vector<Applicator>> GetApplicatorsFromMoveData(const MoveData& move_data, GenericCombatant& attacker,
                                                                   std::span<GenericCombatant* const> attacker_side,
                                                                   int32_t move_index, ApplicatorBuild build) {
    const std::string* initial_apply = move_data->Find("Initial_Apply");
    if (!initial_apply) return engine::Error{"the move has no \"Initial_Apply\""};

    std::vector<Applicator> applicators;
    for (ApplicatorItem& item : ParseApplicatorList(*initial_apply)) {
        if (IsRand(*move_data, item.effect_name)) {
            // The draw comes before the teammate check below, so a RAND item uses up its random
            // value even when it is then dropped. Swapping the two steps would change how many
            // values a move draws.
            if (build == ApplicatorBuild::begin_move) {
                ZORBEL_TRY_ASSIGN(auto picked, PickRandEffect(*move_data, item.effect_name));
                item.effect_name = std::move(picked);
            } else {
                // A preview fails on a malformed RAND effect just as the real build does, so both
                // accept the same moves.
                auto alternatives = RandAlternatives(*move_data, item.effect_name);
                if (!alternatives) return engine::Error{"the RAND effect '" + item.effect_name + "' names no two effects"};
                item.effect_name = std::move(alternatives->first);
            }
        }
        if (TargetsTeammates(item.target) && !AnyFriendliesAlive(attacker, attacker_side)) continue;
        // The id counts kept applicators, not written items: if the first of two items is dropped,
        // the second gets id 0.
        const auto id = static_cast<int32_t>(applicators.size());
        applicators.emplace_back(StyleOf(item.style), TargetOf(item.target), std::move(item.effect_name), move_data,
                                 &attacker, id, std::move(item.countdown_word), move_index, 0);
    }
    return applicators;
}

bool IsRand(const MoveText& move_data, std::string_view effect_name) {
    const auto& tags = BattleShared::SubEffectsOf(move_data, effect_name);
    return tags.size() == 1 && tags.front().type == SubEffect::type_::RAND;
}

std::optional<std::pair<std::string, std::string>> RandAlternatives(const MoveText& move_data, std::string_view effect_name) {
    const auto& tags = BattleShared::SubEffectsOf(move_data, effect_name);
    // Looks at the first tag only; IsRand is the stricter test and is made first when applicators
    // are built.
    if (tags.empty() || tags.front().type != SubEffect::type_::RAND) return std::nullopt;
    const std::string& argument = tags.front().unparsed_length_or_intensity;
    const size_t comma = argument.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // Cut at the first comma with nothing trimmed: "A,B" gives "A" and "B", while "A,B,C" gives
    // "A" and "B,C".
    return std::pair{argument.substr(0, comma), argument.substr(comma + 1)};
}

engine::Result<std::string> PickRandEffect(const MoveText& move_data, std::string_view effect_name) {
    auto alternatives = RandAlternatives(move_data, effect_name);
    if (!alternatives) return engine::Error{"the RAND effect '" + std::string(effect_name) + "' names no two effects"};
    // A malformed effect has returned by now, so it takes no random value.
    return BattleShared::GetRandomValue() < 0.5 ? std::move(alternatives->first) : std::move(alternatives->second);
}

bool MoveOnlyAppliesToFriendlies(const MoveData& move_data, GenericCombatant& attacker,
                                 std::span<GenericCombatant* const> attacker_side, int32_t move_index) {
    const auto applicators = GetApplicatorsFromMoveData(move_data, attacker, attacker_side, move_index, ApplicatorBuild::preview);
    // A move that can't be built counts as not friendly. An empty list counts as friendly, which
    // also happens when every item was for teammates and none is alive.
    if (!applicators) return false;
    return std::all_of(applicators->begin(), applicators->end(), [](const Applicator& applicator) {
        return applicator.apply_target_ == Applicator::apply_target::ally ||
               applicator.apply_target_ == Applicator::apply_target::all_allies;
    });
}

bool AnyFriendliesAlive(const GenericCombatant& attacker, std::span<GenericCombatant* const> attacker_side) {
    return std::any_of(attacker_side.begin(), attacker_side.end(), [&attacker](const GenericCombatant* fighter) {
        // Null slots are passed over, and the attacker is recognised by address, so it must be the
        // same object that the side holds.
        return fighter && fighter != &attacker && !fighter->dead;
    });
}

}  // namespace zorbel
