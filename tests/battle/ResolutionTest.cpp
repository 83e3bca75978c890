// Effects turned into numbers, and numbers applied to a fighter.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "battle/rules/GenericCombatant.h"
#include "battle/rules/ResolvedEffect.h"
#include "battle/rules/RulesMath.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

using Type = SubEffect::type_;

class Resolution : public testing::RulesTest {
protected:
    // Resolves a single tag and returns its numbers. The argument order differs from that of
    // Resolve, where defense comes before start_hp and the skills. Lists that resolve to more than
    // one entry, such as a debuff with its automatic damage, fail the count check below.
    ResolvedEffect::Values ResolveOne(const std::string& tags, int32_t start_hp, const BattleShared::creature_skills_& skills,
                                      int32_t defense, int32_t move_index = 0, std::optional<float> noob = std::nullopt,
                                      const std::string& shiny = {}) {
        const MoveData move = testing::Move("X|Effect=" + tags);
        ResolvedEffect resolved;
        resolved.Resolve(*move, "X", noob, defense, start_hp, skills, move_index, shiny);
        EXPECT_EQ(resolved.finalized_sub_effects.size(), 1u);
        // EXPECT_EQ does not stop the test, so an empty result is answered with empty Values
        // instead of reading a missing first entry.
        return resolved.finalized_sub_effects.empty() ? ResolvedEffect::Values{} : resolved.finalized_sub_effects[0].second;
    }
};

// A hit takes three draws, the third deciding on a critical, and a critical takes a fourth for the
// size of its bonus. In the second row 0.2 lies below the threshold 0.215, so the bonus raises 6
// to 7; with 0.9 the fourth draw is not made. Truncation happens after single steps, so merging
// steps into one product would change results.
TEST_F(Resolution, DamageWithDefenseCriticalBeginnerFactorAndEscalation) {
    struct Case {
        const char* what;
        const char* tags;
        int32_t start_hp, attack, luck, defense, move_index, turns;
        std::optional<float> noob;
        std::vector<double> draws;
        int32_t damage;
        bool crit;
    };
    // Taken from the function instead of written as 1/9, so that the row uses the exact float of
    // the rules. The beginner factor is 4 - 3 x value: 0 gives 6 x 4 = 24, and 1/9 gives 6 x
    // 3.6666667 = 22.
    const float one_ninth = *GetNoobBonus(true, false, 4);
    const Case cases[] = {
        // fraction 0.215: base (int)(8.6) = 8; defense factor 0.8525: (int)(6.82) = 6; threshold 0.215
        {"worked example", "EFF_DEC_HP(med)", 40, 5, 5, 5, 0, 0, std::nullopt, {0.5, 0.5, 0.9}, 6, false},
        {"critical", "EFF_DEC_HP(med)", 40, 5, 5, 5, 0, 0, std::nullopt, {0.5, 0.5, 0.2, 0.5}, 7, true},
        {"beginner 0", "EFF_DEC_HP(med)", 40, 5, 5, 5, 0, 0, 0.0f, {0.5, 0.5, 0.9}, 24, false},
        {"beginner 1/9", "EFF_DEC_HP(med)", 40, 5, 5, 5, 0, 0, one_ninth, {0.5, 0.5, 0.9}, 22, false},
        {"twenty turns double", "EFF_DEC_HP(high)", 100, 8, 0, 2, 0, 20, std::nullopt, {0.7, 0.3, 0.9}, 94, false},
        {"high", "EFF_DEC_HP(high)", 100, 8, 0, 2, 0, 0, std::nullopt, {0.7, 0.3, 0.9}, 47, false},
        {"fourth move high", "EFF_DEC_HP(high)", 100, 8, 0, 2, 3, 0, std::nullopt, {0.7, 0.3, 0.9}, 54, false},
        {"fourth move med", "EFF_DEC_HP(med)", 40, 5, 5, 5, 3, 0, std::nullopt, {0.5, 0.5, 0.9}, 8, false},
        {"low-med", "EFF_DEC_HP(low-med)", 40, 5, 5, 5, 3, 0, std::nullopt, {0.5, 0.5, 0.9}, 7, false},
        // never below 1, and a critical bonus of a damage of 1 truncates to 0
        {"at least one", "EFF_DEC_HP(low)", 5, 0, 0, 10, 0, 0, std::nullopt, {0.0, 1.0, 0.05, 0.99}, 1, true},
        {"unknown intensity unscaled", "EFF_DEC_HP(loud)", 40, 5, 5, 5, 0, 0, std::nullopt, {0.5, 0.5, 0.9}, 6, false},
    };
    for (const Case& c : cases) {
        // The rules read the turns through BattleShared::battle_progress, which SetUp points at
        // this object. Twenty turns double the damage, 47 to 94.
        progress.turns = c.turns;
        for (double draw : c.draws) random->Queue({draw});
        // The skills run vitality, attack, defense, accuracy, dodge, luck. The defense that
        // reduces the damage is a separate argument, so the third field stays 0. A move_index of 3
        // is the fourth move, which raises 47 to 54 for "high".
        const auto values = ResolveOne(c.tags, c.start_hp, {0, c.attack, 0, 0, 0, c.luck}, c.defense, c.move_index, c.noob);
        EXPECT_EQ(values.damage, c.damage) << c.what;
        EXPECT_EQ(values.crit.has_value(), c.crit) << c.what;
        // Checked per case, because a draw left over here would be used by the next case and make
        // that one fail instead.
        EXPECT_EQ(random->left(), 0u) << c.what;
    }
}

TEST_F(Resolution, BeginnerValueFromTheLevelsOfThePlayersSide) {
    // The value rises evenly from 0 at level 3 to 1 at level 12, so level 4 gives (4 - 3) / (12 -
    // 3) = 1/9.
    EXPECT_EQ(GetNoobBonus(true, false, 3), 0.0f);
    EXPECT_EQ(GetNoobBonus(true, false, 12), 1.0f);
    EXPECT_EQ(GetNoobBonus(true, false, 4), 1.0f / 9.0f);
    EXPECT_EQ(4.0f - 3.0f * *GetNoobBonus(true, false, 4), 3.6666667f);
    // From level 13 there is no value at all, unlike level 12, where there is one and its factor 4
    // - 3 x 1 is 1.
    EXPECT_EQ(GetNoobBonus(true, false, 13), std::nullopt);
    EXPECT_EQ(GetNoobBonus(true, true, 3), std::nullopt);
    EXPECT_EQ(GetNoobBonus(false, false, 3), std::nullopt);
}

// The single-precision trap: 0.08f widened to double gives 7.9999998 x 100.
TEST_F(Resolution, AutomaticDamageInSinglePrecision) {
    struct Case {
        int32_t avg_hp, turns, damage;
    };
    // The damage comes from the average hit points, not from the start value 40, and needs no
    // draw. 12 x 0.08 is 0.96, which would truncate to 0 but is raised to the minimum of 1; an
    // average of 0 gives 1 too. The rows with turns fit a growth of 5% a turn: 8 x 1.15 = 9.2
    // gives 9, and 4 x 1.35 = 5.4 gives 5.
    for (const Case& c : {Case{100, 0, 8}, Case{12, 0, 1}, Case{50, 7, 5}, Case{100, 3, 9}, Case{0, 40, 1}}) {
        progress.average_hp = c.avg_hp;
        progress.turns = c.turns;
        EXPECT_EQ(ResolveOne("EFF_AUTO_DEC_HP", 40, {}, 0).damage, c.damage) << c.avg_hp << " " << c.turns;
    }
}

// Healing takes one draw where damage takes at least three, and it depends on vitality, the only
// skill set here. The third row ends at 0, so a small heal is not raised to 1 as damage is.
TEST_F(Resolution, HealFromVitalityWithoutMinimum) {
    struct Case {
        const char* tags;
        int32_t start_hp, vitality, move_index;
        double draw;
        int32_t heal;
    };
    const Case cases[] = {
        {"EFF_INC_HP(med)", 40, 5, 0, 0.5, 8},
        {"EFF_INC_HP(high)", 40, 5, 3, 0.5, 16},
        {"EFF_INC_HP(low)", 4, 0, 0, 1.0, 0},
        {"EFF_INC_HP(med-high)", 77, 13, 0, 0.3, 37},  // skill beyond 10 extrapolates
    };
    for (const Case& c : cases) {
        random->Queue({c.draw});
        EXPECT_EQ(ResolveOne(c.tags, c.start_hp, {c.vitality, 0, 0, 0, 0, 0}, 0, c.move_index).heal, c.heal) << c.tags;
    }
}

TEST_F(Resolution, EveryTagTypeGetsOneEntryInTagOrder) {
    const MoveData move = testing::Move("X|Effect=EFF_INC_DG(low). EFF_DEC_HP(low). EFF_DEC_HP(high). EFF_INC_HP(low). LAST");
    // The first three draws go to the first EFF_DEC_HP and the last one to the heal.
    random->Queue({0.5, 0.5, 0.9, 0.5});  // the second "EFF_DEC_HP" draws nothing
    ResolvedEffect resolved;
    resolved.Resolve(*move, "X", std::nullopt, 0, 40, {}, 0, "golden");
    std::vector<Type> types;
    for (const auto& entry : resolved.finalized_sub_effects) types.push_back(entry.first);
    EXPECT_EQ(types, (std::vector<Type>{Type::EFF_INC_DG, Type::EFF_DEC_HP, Type::EFF_INC_HP, Type::LAST}));
    // A tag without numbers still gets an entry, with empty Values, so that whoever applies the
    // effect can see its type.
    EXPECT_EQ(resolved.finalized_sub_effects[0].second, ResolvedEffect::Values{});
    EXPECT_EQ(log, std::vector<std::string>{"base_damage=3"});  // shiny casters log their base
}

TEST_F(Resolution, OutOfRangeNumbersSaturate) {
    random->Queue({1.0, 0.0, 0.9});
    // An attack of 1000 on top of the largest start value takes the product far beyond int32_t.
    // The damage has to stop at INT32_MAX, not wrap to a negative number, which would heal the
    // target.
    const auto values = ResolveOne("EFF_DEC_HP(high)", INT32_MAX, {0, 1000, 0, 0, 0, 0}, 0, 0);
    EXPECT_EQ(values.damage, INT32_MAX);
    random->Queue({1.0});
    EXPECT_EQ(ResolveOne("EFF_INC_HP(high)", INT32_MAX, {1000, 0, 0, 0, 0, 0}, 0, 0).heal, INT32_MAX);
}

TEST(Truncation, SaturatesWhereAPlainCastWouldBeUndefined) {
    struct Case {
        double value;
        int32_t truncated;
    };
    const Case cases[] = {
        {2.9, 2},           {-2.9, -2},         {2147483647.9, INT32_MAX}, {2147483648.0, INT32_MAX},
        {1e300, INT32_MAX}, {-2147483648.9, INT32_MIN}, {-1e300, INT32_MIN}, {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncateToInt(c.value), c.truncated) << c.value;
    EXPECT_EQ(TruncateToInt(3.4e38f), INT32_MAX);
    EXPECT_EQ(TruncateToInt(-std::numeric_limits<float>::infinity()), INT32_MIN);
    // 16777215 is 2^24 - 1, and a float holds it exactly, so it must come back unchanged.
    // INT32_MAX has no exact float; the nearest one is 2147483648.
    EXPECT_EQ(TruncateToInt(16777215.0f), 16777215);
}

class Applying : public testing::RulesTest {
protected:
    // Fills in the entries by hand, without Resolve, so the tests below need no draws and know the
    // exact numbers.
    static ResolvedEffect Resolved(std::vector<ResolvedEffect::Entry> entries) {
        ResolvedEffect resolved;
        resolved.finalized_sub_effects = std::move(entries);
        return resolved;
    }
};

TEST_F(Applying, HitPointsStayBetweenZeroAndStartButTheViewStillShows) {
    GenericCombatant& fighter = Fighter(0, {10, 0, 0, 0, 0, 0});  // 17 hit points
    auto& calls = ViewOf(fighter).calls;
    const auto damage = [](int32_t n, bool crit) {
        // A critical is marked by the presence of the value, so a normal hit carries nullopt and
        // not false.
        return ResolvedEffect::Entry{Type::EFF_DEC_HP, {n, std::nullopt, crit ? std::optional(true) : std::nullopt}};
    };
    const auto heal = [](int32_t n) { return ResolvedEffect::Entry{Type::EFF_INC_HP, {std::nullopt, n, std::nullopt}}; };

    fighter.ApplyResolvedEffect(Resolved({heal(5)}), true);  // full health stays full
    EXPECT_EQ(fighter.curr_hp, 17);
    // The entries are added up first and shown as one change: -4 + 1 - 2 = -5, taking 17 to 12.
    // One critical among them marks the whole splat as critical.
    fighter.ApplyResolvedEffect(Resolved({damage(4, true), heal(1), {Type::EFF_AUTO_DEC_HP, {2, {}, {}}}}), true);
    EXPECT_EQ(fighter.curr_hp, 12);
    // The sum -2147483647 - 9 lies below the range of int32_t and is held at -2147483648, the
    // number the splat shows; the hit points stop at 0.
    fighter.ApplyResolvedEffect(Resolved({damage(INT32_MAX, false), damage(9, false)}), true);
    EXPECT_EQ(fighter.curr_hp, 0);
    fighter.ApplyResolvedEffect(Resolved({heal(5)}), true);  // never healed back from 0
    EXPECT_EQ(fighter.curr_hp, 0);
    fighter.ApplyResolvedEffect(Resolved({{Type::EFF_INC_DG, {}}, heal(0)}), true);  // sum 0: nothing shows
    // Three calls belong to each change that is not 0. The heals at full health and at 0 hit
    // points show their 5 although the hit points stay as they were.
    const std::vector<std::string> expected = {
        "healthbar", "splat 5",          "colour green", "healthbar", "splat -5 crit", "colour red",
        "healthbar", "splat -2147483648", "colour red",  "healthbar", "splat 5",       "colour green"};
    EXPECT_EQ(calls, expected);
}

// Three rules decide what goes: a reflect and a trap depend on the caster's side, a debuff goes
// even when a team mate cast it, and a countdown goes because its effect deals damage. The
// suffixed names read the entries of their bare names, so "BurnTimeup" is judged by "Burn|Effect".
TEST_F(Applying, PurifyRemovesHarmfulEffectsAndEnemyTrapsOnly) {
    const MoveData move = testing::Move(
        "Mirror|Effect=EFF_REF_DMG(low)\n"
        "Weak|Effect=EFF_DEC_OUT_DMG(low)\n"
        "Boost|Effect=EFF_INC_OUT_DMG(low)\n"
        "Burn|Effect=EFF_DEC_HP(low)\n"
        "Pit|Effect=EFF_DEC_HP(low)");
    GenericCombatant& target = Fighter(0, {});
    GenericCombatant& mate = Fighter(0, {});
    GenericCombatant& enemy = Fighter(1, {});
    using S = LastingEffect::lasting_effect_style;
    struct Laid {
        const char* effect;
        GenericCombatant* caster;
        S style;
        bool removed;
    };
    const Laid laid[] = {
        {"Mirror", &enemy, S::exist_but_dont_reapply, true},   // an enemy's reflect on the target
        {"Mirror", &mate, S::exist_but_dont_reapply, false},   // its own side's reflect
        {"Weak", &mate, S::exist_but_dont_reapply, true},      // a debuff, whoever cast it
        {"Boost", &enemy, S::exist_but_dont_reapply, false},
        {"BurnTimeup", &enemy, S::countdown, true},            // a countdown that deals damage
        {"PitActivated", &enemy, S::trap, true},               // a trap laid by the other side
        {"PitActivated", &mate, S::trap, false},               // a trap laid by its own side
    };
    for (const Laid& l : laid) {
        // Placed straight into lasting_effects_added, as effects already showing, because purify
        // works on that list. The queued "Weak" below would be removed if it were in it.
        target.lasting_effects_added.push_back(
            std::make_shared<LastingEffect>(move, l.effect, l.caster, l.style, target, 1, BattleShared::creature_skills_{}, 0, 3, ""));
    }
    target.QueueLastingEffect(move, "Weak", &enemy, S::exist_but_dont_reapply, 1, {}, 0, -1, "");

    target.ApplyResolvedEffect(Resolved({{Type::EFF_CANCEL, {}}}), true);
    const auto kept = std::count_if(std::begin(laid), std::end(laid), [](const Laid& l) { return !l.removed; });
    // Three rows are kept, and the size is asserted because the next lines index up to 2.
    ASSERT_EQ(target.lasting_effects_added.size(), static_cast<size_t>(kept));
    // The survivors keep their order. The caster is compared because both "Mirror" effects have
    // the same name, so the name would not tell which one stayed.
    EXPECT_EQ(target.lasting_effects_added[0]->original_caster, &mate);
    EXPECT_EQ(target.lasting_effects_added[1]->effect_name, "Boost");
    EXPECT_EQ(target.lasting_effects_added[2]->original_caster, &mate);
    EXPECT_EQ(target.lasting_effects_to_add.size(), 1u) << "queued effects are not touched";
    // A purify without damage or healing changes no hit points, so only the indicators are
    // redrawn.
    EXPECT_EQ(ViewOf(target).calls, std::vector<std::string>{"indicators"});
}

}  // namespace
}  // namespace zorbel
