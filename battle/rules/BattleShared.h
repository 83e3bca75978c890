#pragma once
// The battle's shared rules services: the session random, the skills of a
// creature, start hit points, the tables of the tags, and the strike.
// Everything here is static state of one device; each device (World) runs on
// its own thread, so the state is thread-local.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/CreatureStats.h"
#include "battle/rules/MoveText.h"
#include "battle/rules/SessionRandom.h"
#include "battle/rules/SubEffect.h"
#include "engine/core/Result.h"

namespace zorbel {

class Applicator;
class GenericCombatant;

// What the rules read of the battle controller. The battle screens implement
// it; without one, both values are 0.
class BattleProgress {
public:
    virtual ~BattleProgress() = default;
    // Turns played so far in this battle.
    virtual int32_t total_turns() const = 0;
    // Mean start hit points of the six fighters at the battle's start, truncated.
    virtual int32_t avg_hp() const = 0;
};

class BattleShared {
public:
    struct creature_skills_ {
        int32_t vitality = 0;
        int32_t attack = 0;
        int32_t defense = 0;
        int32_t accuracy = 0;
        int32_t dodge = 0;
        int32_t luck = 0;
        friend bool operator==(const creature_skills_&, const creature_skills_&) = default;
    };

    using skill = battle_skill;

    enum class hit_miss_dodge { undefined = 0, hit = 1, miss = 2, dodge = 3, failed = 4, reflect = 5 };

    // The seed of a friends match, sent by the host to the guest.
    static inline thread_local int32_t rand_seed = 0;
    static inline thread_local std::unique_ptr<RandomSource> session_rand;
    static inline thread_local const BattleProgress* battle_progress = nullptr;

    // Session random.
    static void CreateNewSessionRand();
    static void CreateNewSessionRand(int32_t seed);
    static void SetRandSeed(int32_t seed) { rand_seed = seed; }
    static double GetRandomValue();
    static double GetRandomRange(double min, double max) { return (max - min) * GetRandomValue() + min; }

    // Stats.
    static engine::Result<creature_skills_> LoadSkillsFromFile(const CreatureStats& stats);
    static int32_t GetStartHP(int32_t level, const creature_skills_& skills);
    static int32_t GetShinyPercent(std::string_view shiny_kind);
    static float GetShinyMultiplier(std::string_view shiny_kind);
    static int32_t HowManyLevels(SubEffect::length_or_intensity_ intensity, int32_t move_index);
    static int32_t GetCountdownDuration(std::string_view countdown_word);
    static int32_t Skill(const creature_skills_& skills, skill which);

    // Tag lists.
    static std::vector<SubEffect> GetSubEffectsFromMove(const MoveText& move, std::string_view effect_name);
    // The same list and the same diagnostics, without a copy of the list.
    static const std::vector<SubEffect>& SubEffectsOf(const MoveText& move, std::string_view effect_name);
    static bool ContainsLASTModifier(const MoveText& move, std::string_view effect_name);
    static int32_t NumStatMods(const MoveText& move, std::string_view effect_name, const std::vector<SubEffect>& tags);
    static bool IsNegativeEffect(const SubEffect& tag, bool same_side);

    // The strike.
    static hit_miss_dodge GetHitMissDodge(const MoveText& move, std::string_view effect_name,
                                          const GenericCombatant& caster, const GenericCombatant& receiver,
                                          bool opposing_sides);
    using OnReflected = std::function<void(Applicator reflected)>;
    static void AttemptStrike(const Applicator& applicator, GenericCombatant& attacker, GenericCombatant& defender,
                              std::optional<float> noob_bonus, const OnReflected& on_reflected);
};

// The beginner value of a strike: only in a battle against a generated
// opponent, only for a caster of the local player's side, and only while that
// side's three levels sum to at most 12. None otherwise.
std::optional<float> GetNoobBonus(bool against_generated_opponent, bool caster_is_enemy, int32_t player_level_sum);

}  // namespace zorbel
