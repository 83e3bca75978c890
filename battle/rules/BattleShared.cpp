/*
 * Holds the shared rules of a battle: the session's random numbers, the formulas for hit points,
 * shiny bonuses, levels and countdowns, and the resolving of one strike. These meet in
 * AttemptStrike, which asks GetHitMissDodge for an outcome, then applies or queues the effect on
 * the defender, or hands a reflected strike back to the caller as a new applicator. Chances are
 * rolled through GetRandomValue, so results depend on the seed and on the number and order of
 * draws. Unknown words and intensities are logged and get a fallback, while unreadable skills
 * return an error.
 */
#include "battle/rules/BattleShared.h"

#include <algorithm>
#include <array>

#include "battle/rules/Applicator.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/ResolvedEffect.h"
#include "battle/rules/RulesLog.h"
#include "battle/rules/RulesMath.h"
#include "battle/rules/ShinyKind.h"
#include "engine/core/Random.h"
#include "engine/text/Numbers.h"

namespace zorbel {
namespace {

using Intensity = SubEffect::length_or_intensity_;
using Type = SubEffect::type_;
using Style = Applicator::applicator_style;

// LoadSkillsFromFile fills the skills by position, so this order must match the order in which
// creature_skills_ takes its values.
constexpr std::array<std::string_view, 6> kSkillKeys = {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"};

// The failure chance of a tag that may fail, at its intensity.
std::optional<double> FailureChance(const SubEffect& tag) {
    const std::optional<TagFailureRow>& row = KindOf(tag.type).failure;
    // No value means that this kind of tag cannot fail; otherwise the row holds one chance per
    // intensity, from low to high.
    if (!row) return std::nullopt;
    switch (tag.length_or_intensity) {
        case Intensity::low_: return (*row)[0];
        case Intensity::lowMed_: return (*row)[1];
        case Intensity::med_: return (*row)[2];
        case Intensity::medHigh_: return (*row)[3];
        case Intensity::high_: return (*row)[4];
        default:
            RulesLog("ERROR - unknown length_or_intensity encountered");
            return 0.0;
    }
}

bool Opposing(const GenericCombatant& a, const GenericCombatant& b) { return a.team_id != b.team_id; }

}  // namespace

void BattleShared::CreateNewSessionRand() {
    // "From the clock" goes through the World's seed source, so a run with a fixed seed replays its battles.
    CreateNewSessionRand(static_cast<int32_t>(engine::Random::NewSeed()));
}

// Replaces a running generator, so the sequence starts afresh; the same seed gives the same draws
// again.
void BattleShared::CreateNewSessionRand(int32_t seed) { session_rand = std::make_unique<SplitMix64Random>(seed); }

double BattleShared::GetRandomValue() {
    // A draw before any session was set up starts one with a new seed instead of failing.
    if (!session_rand) CreateNewSessionRand();
    return session_rand->NextDouble();
}

// Only presence and whole numbers are checked here; the range of 0 to 1000 is the concern of
// CheckCreatureForBattle.
engine::Result<BattleShared::creature_skills_> BattleShared::LoadSkillsFromFile(const CreatureStats& stats) {
    std::array<int32_t, 6> values{};
    for (size_t i = 0; i < kSkillKeys.size(); ++i) {
        const std::string* text = stats.Find(kSkillKeys[i]);
        if (!text) return engine::Error{"the creature has no \"" + std::string(kSkillKeys[i]) + "\""};
        const auto value = engine::ParseInt32(*text);
        if (!value) {
            return engine::Error{"\"" + std::string(kSkillKeys[i]) + "\" is not a whole number: '" + *text + "'"};
        }
        values[i] = *value;
    }
    return creature_skills_{values[0], values[1], values[2], values[3], values[4], values[5]};
}

int32_t BattleShared::GetStartHP(int32_t level, const creature_skills_& skills) {
    // At level 10 the base is 40. A vitality of 10 adds 37.5 percent of it, 15, for 55 hit points.
    // Both parts are cut to whole numbers, and the sums saturate instead of overflowing.
    const int32_t base = SaturatingAdd(TruncateToInt(3.0 * level), 10);
    const float bonus = static_cast<float>(skills.vitality) / 10.0f * 0.375f * static_cast<float>(base);
    return SaturatingAdd(TruncateToInt(bonus), base);
}

int32_t BattleShared::GetShinyPercent(std::string_view shiny_kind) {
    return ShinyKindOf(shiny_kind).battle_percent;
}

float BattleShared::GetShinyMultiplier(std::string_view shiny_kind) {
    // A battle percent of 25 becomes a factor of 1.25, and 0 leaves a value unchanged.
    return static_cast<float>(GetShinyPercent(shiny_kind)) / 100.0f + 1.0f;
}

int32_t BattleShared::HowManyLevels(Intensity intensity, int32_t move_index) {
    // Slots count from 0, so index 3 is the fourth move, which gets one level more at each known
    // intensity: high gives 3 in the other slots and 4 here.
    const bool fourth = move_index == 3;
    switch (intensity) {
        case Intensity::low_:
        case Intensity::lowMed_:
        case Intensity::med_: return fourth ? 2 : 1;
        case Intensity::medHigh_: return fourth ? 3 : 2;
        case Intensity::high_: return fourth ? 4 : 3;
        default:
            RulesLog("ERROR: unknown length_or_intensity encountered");
            return 1;
    }
}

int32_t BattleShared::GetCountdownDuration(std::string_view countdown_word) {
    if (countdown_word == "short") return 2;
    if (countdown_word == "short-med") return 3;
    if (countdown_word == "med") return 4;
    if (countdown_word == "med-long") return 5;
    if (countdown_word == "long") return 6;
    RulesLog("ERROR: unknown countdown_duration:" + std::string(countdown_word));
    // An unknown word lasts as long as "short-med", so the battle can go on.
    return 3;
}

int32_t BattleShared::Skill(const creature_skills_& skills, skill which) {
    switch (which) {
        case skill::vitality: return skills.vitality;
        case skill::attack: return skills.attack;
        case skill::defense: return skills.defense;
        case skill::accuracy: return skills.accuracy;
        case skill::dodge: return skills.dodge;
        case skill::luck: return skills.luck;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

std::vector<SubEffect> BattleShared::GetSubEffectsFromMove(const MoveText& move, std::string_view effect_name) {
    // Returns a copy, for callers that must not depend on the move staying alive; SubEffectsOf
    // avoids the copy.
    return SubEffectsOf(move, effect_name);
}

const std::vector<SubEffect>& BattleShared::SubEffectsOf(const MoveText& move, std::string_view effect_name) {
    const MoveText::TagList& list = move.Tags(effect_name);
    // The diagnostics are logged at every lookup, not just the first, so a faulty list shows up
    // repeatedly in the log.
    for (const std::string& line : list.diagnostics) RulesLog(line);
    return list.tags;
}

bool BattleShared::ContainsLASTModifier(const MoveText& move, std::string_view effect_name) {
    const auto& tags = SubEffectsOf(move, effect_name);
    return std::any_of(tags.begin(), tags.end(), [](const SubEffect& tag) { return tag.type == Type::LAST; });
}

int32_t BattleShared::NumStatMods(const MoveText&, std::string_view, const std::vector<SubEffect>& tags) {
    return static_cast<int32_t>(std::count_if(tags.begin(), tags.end(), [](const SubEffect& tag) {
        return KindOf(tag.type).counts_as_stat_change;
    }));
}

bool BattleShared::IsNegativeEffect(const SubEffect& tag, bool same_side) {
    switch (KindOf(tag.type).harm) {
        case tag_harm::harmless: return false;
        case tag_harm::harmful: return true;
        // For this kind the caster's side decides: the same tag is harmless from one's own side
        // and negative from the other.
        case tag_harm::harmful_when_cast_by_other_side: return !same_side;
    }
    return false;
}

BattleShared::hit_miss_dodge BattleShared::GetHitMissDodge(const MoveText& move, std::string_view effect_name,
                                                           const GenericCombatant& caster,
                                                           const GenericCombatant& receiver, bool opposing_sides) {
    // Several tags that may fail do not add up; the largest chance counts, so 0.1 and 0.3 give
    // 0.3.
    double failure = 0.0;
    for (const SubEffect& tag : SubEffectsOf(move, effect_name)) {
        if (const auto chance = FailureChance(tag)) failure = std::max(failure, *chance);
    }
    // The draw is taken even when the chance is 0. Skipping it would shift the later draws and
    // change the course of a battle with a given seed.
    if (GetRandomValue() < failure) return hit_miss_dodge::failed;
    // A cast on oneself can fail but cannot be reflected, missed or dodged, and it takes no
    // further draw.
    if (&caster == &receiver) return hit_miss_dodge::hit;
    // Reflection is tested before untouchability and before the miss roll, so either fighter's
    // reflect state wins over both, without using a draw.
    if (opposing_sides && (receiver.HasGoodReflect() || caster.HasBadReflect())) return hit_miss_dodge::reflect;
    if (receiver.IsUntouchable()) return hit_miss_dodge::dodge;

    const float accuracy = static_cast<float>(caster.GetSkill(skill::accuracy)) / 10.0f;
    // The miss chance falls from 0.1 at accuracy 0 to 0 at accuracy 10 and stays there; accuracy 5
    // gives 0.05. Negative accuracy counts as 0.
    const float miss = accuracy < 0.0f ? 0.1f : 0.1f - std::min(accuracy, 1.0f) * 0.1f;
    if (GetRandomValue() < static_cast<double>(miss)) return hit_miss_dodge::miss;

    // Only the other side's strikes are dodged by chance; an ally's effect that did not miss
    // lands.
    if (opposing_sides) {
        // Starts at 0.03 and grows by 0.017 per point, so a dodge skill of 10 gives 0.20.
        const float dodge = static_cast<float>(receiver.GetSkill(skill::dodge)) / 10.0f * 0.17f + 0.03f;
        if (GetRandomValue() < static_cast<double>(dodge)) return hit_miss_dodge::dodge;
    }
    return hit_miss_dodge::hit;
}

void BattleShared::AttemptStrike(const Applicator& applicator, GenericCombatant& attacker, GenericCombatant& defender,
                                 std::optional<float> noob_bonus, const OnReflected& on_reflected) {
    const MoveText& move = *applicator.move_data;
    const std::string& effect = applicator.effect_apply;
    const hit_miss_dodge result = GetHitMissDodge(move, effect, attacker, defender, Opposing(attacker, defender));

    if (result == hit_miss_dodge::hit) {
        switch (applicator.applicator_style_) {
            case Style::apply_now:
            case Style::apply_repeat: {
                ResolvedEffect resolved;
                // The defence is read now, while the caster's hit points and skills are those
                // stored in the applicator, so NoteSkills or a copy of its values must come first.
                resolved.Resolve(move, effect, noob_bonus, defender.GetSkill(skill::defense), applicator.on_cast_start_hp,
                                 applicator.on_cast_skills, applicator.move_index, attacker.shiny_str);
                defender.ApplyResolvedEffect(resolved, true);
                // The flag tells the queue whether the effect is to repeat; the immediate part has
                // already been applied above.
                defender.QueueIfNecessary(applicator.move_data, effect, &attacker,
                                          applicator.applicator_style_ == Style::apply_repeat, applicator.on_cast_start_hp,
                                          applicator.on_cast_skills, applicator.move_index, attacker.shiny_str);
                defender.callbacks().FunctionShowParticles(true, applicator.move_data, effect);
                break;
            }
            case Style::apply_delay: {
                // Nothing is applied yet. For an effect "Burn", the tags of "BurnTimeup" are
                // queued to act when the countdown ends.
                const std::string name = effect + "Timeup";
                defender.QueueLastingEffect(applicator.move_data, name, &attacker,
                                            LastingEffect::lasting_effect_style::countdown, applicator.on_cast_start_hp,
                                            applicator.on_cast_skills, applicator.move_index,
                                            GetCountdownDuration(applicator.countdown_duration), attacker.shiny_str);
                defender.callbacks().FunctionShowTickTock(applicator.move_data, name, false);
                break;
            }
            case Style::apply_trap: {
                // A trap is queued under its own name too, such as "BurnActivated", and passes -1
                // where a countdown would go.
                const std::string name = effect + "Activated";
                defender.QueueLastingEffect(applicator.move_data, name, &attacker, LastingEffect::lasting_effect_style::trap,
                                            applicator.on_cast_start_hp, applicator.on_cast_skills,
                                            applicator.move_index, -1, attacker.shiny_str);
                defender.callbacks().FunctionShowTrap(applicator.move_data, name, false);
                break;
            }
            case Style::unknown: break;
        }
    } else {
        defender.callbacks().FunctionShowMissDodge(result);
        if (result == hit_miss_dodge::reflect) {
            const int32_t reflects = applicator.n_reflects + 1;
            // An original strike has 0 reflects, so its first reflection counts 1 and goes back.
            // If that one is reflected as well, the count is 2 and it ends there, which keeps two
            // reflecting fighters from looping forever.
            if (reflects > 1) {
                RulesLog("n_reflects=" + std::to_string(reflects) + " (stop)");
            } else {
                RulesLog("n_reflects=" + std::to_string(reflects) + " (REFLECT)");
                // The roles swap: the defender becomes the caster and the attacker the chosen
                // target.
                Applicator reflected(applicator.applicator_style_, Applicator::apply_target::enemy, effect,
                                     std::make_shared<const MoveText>(move), &defender, applicator.applicator_id,
                                     applicator.countdown_duration, applicator.move_index, reflects);
                // The copy keeps the original caster's stored numbers. NoteSkills would replace
                // them with those of the reflecting fighter, who is now its attacker.
                reflected.note_skills_when_appropriate = false;
                reflected.on_cast_start_hp = applicator.on_cast_start_hp;
                reflected.on_cast_skills = applicator.on_cast_skills;
                reflected.selected_target_ = &attacker;
                // The reflected strike is not resolved here; without a callback it is dropped.
                if (on_reflected) on_reflected(std::move(reflected));
            }
        }
    }

    // Comes after every outcome, so a missed, dodged or failed attempt springs traps as well; only
    // applicators aimed at oneself do not.
    if (applicator.apply_target_ != Applicator::apply_target::self) defender.SpringTrapsOnAttacked(&attacker);
}

std::optional<float> GetNoobBonus(bool against_generated_opponent, bool caster_is_enemy, int32_t player_level_sum) {
    // No value means that no bonus applies, which differs from a bonus of 0. It needs a generated
    // opponent, a caster on the player's side and a level sum of at most 12.
    if (!against_generated_opponent || caster_is_enemy || player_level_sum > 12) return std::nullopt;
    // A level sum of 3 gives 0, 6 gives about 0.33 and 12 gives 1; sums below 3 are clamped to 0.
    const float v = static_cast<float>(player_level_sum - 3) / 9.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace zorbel
