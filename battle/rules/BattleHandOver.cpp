/*
 * Decides whether a creature's stats can be used in a battle. CheckCreatureForBattle goes through
 * the six skills, the level and the four moves in that order, and stops at the first problem. The
 * helpers return only a fragment of a sentence, which the caller completes into the full reason
 * for the refusal.
 */
#include "battle/rules/BattleHandOver.h"

#include <array>
#include <string>
#include <string_view>

#include "battle/rules/MoveApplicators.h"
#include "battle/rules/MoveText.h"
#include "engine/text/Numbers.h"

namespace zorbel {
namespace {

constexpr std::array<std::string_view, 6> kSkillKeys = {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"};
constexpr std::array<std::string_view, 4> kMoveKeys = {"Move0", "Move1", "Move2", "Move3"};

// Both bounds are allowed values. A missing key, text that is no whole number and a number out of
// range each get their own reason.
engine::Status CheckWholeNumber(const CreatureStats& stats, std::string_view key, int32_t low, int32_t high) {
    const std::string* text = stats.Find(key);
    if (!text) return engine::Error{"it has no \"" + std::string(key) + "\""};
    const auto value = engine::ParseInt32(*text);
    if (!value) return engine::Error{"its \"" + std::string(key) + "\" is not a whole number: '" + *text + "'"};
    if (*value < low || *value > high) {
        return engine::Error{"its \"" + std::string(key) + "\" " + std::to_string(*value) + " is outside " +
                             std::to_string(low) + " to " + std::to_string(high)};
    }
    return {};
}

// Every RAND item of the applicator list must name two effects. The check is
// quiet: missing tag lists are harmless and logged by the battle itself.
engine::Status CheckMove(const MoveText& move) {
    const std::string* initial_apply = move.Find("Initial_Apply");
    // The fragment starts with "has" because the caller puts the move's name before it, as in: its
    // "Move0" has no "Initial_Apply".
    if (!initial_apply) return engine::Error{"has no \"Initial_Apply\""};
    for (const ApplicatorItem& item : ParseApplicatorList(*initial_apply)) {
        const std::string* tags = move.Find(BareEffectName(item.effect_name) + "|Effect");
        if (!tags) continue;
        const auto parsed = ParseTagList(*tags, false);
        // Only a list that consists of a single RAND tag is held to the comma rule.
        if (parsed.size() != 1 || parsed.front().type != SubEffect::type_::RAND) continue;
        // The two effect names are expected in one text split by a comma, so "A,B" passes and "A"
        // is refused.
        if (parsed.front().unparsed_length_or_intensity.find(',') == std::string::npos) {
            return engine::Error{"has a RAND effect '" + item.effect_name + "' that names no two effects"};
        }
    }
    return {};
}

}  // namespace

engine::Status CheckCreatureForBattle(const CreatureStats& stats, std::optional<int32_t> level) {
    const auto refuse = [](const std::string& reason) {
        return engine::Status(engine::Error{"creature refused for battle: " + reason});
    };
    for (std::string_view key : kSkillKeys) {
        // Skills may be 0 to 1000 inclusive; the first one that fails ends the check.
        if (auto status = CheckWholeNumber(stats, key, 0, kMaxBattleSkill); !status) return refuse(status.error().message);
    }
    // A level passed in takes the place of the stats' own "level", which is then not read and may
    // even be absent.
    if (level) {
        if (*level < 1 || *level > kMaxBattleLevel) {
            return refuse("its level " + std::to_string(*level) + " is outside 1 to " + std::to_string(kMaxBattleLevel));
        }
    } else if (auto status = CheckWholeNumber(stats, "level", 1, kMaxBattleLevel); !status) {
        return refuse(status.error().message);
    }
    for (std::string_view key : kMoveKeys) {
        const std::string* text = stats.Find(key);
        if (!text) return refuse("it has no \"" + std::string(key) + "\"");
        auto move = ParseMoveText(*text);
        if (!move) return refuse("its \"" + std::string(key) + "\" " + move.error().message);
        // ParseMoveText yields a result that holds a pointer, hence the double dereference, which
        // is valid only after the error test above.
        if (auto status = CheckMove(**move); !status) {
            return refuse("its \"" + std::string(key) + "\" " + status.error().message);
        }
    }
    return {};
}

}  // namespace zorbel
