// Start hit points, skills under lasting effects, the hit decision and the strike.
#include <gtest/gtest.h>

#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

using Result = BattleShared::hit_miss_dodge;
using Style = Applicator::applicator_style;
using Target = Applicator::apply_target;

// Scripts random draws and pins down what a strike does, from reading skills to the mark it leaves
// on the receiver. Each test builds fighters on team 0 or 1, puts lasting effects straight into
// lasting_effects_added where it needs them in force, and queues draws in the order the rules use
// them: failure, miss, dodge, then damage. Some tests ask GetHitMissDodge for the bare decision,
// while others go through AttemptStrike, which acts on that decision. New effects from a strike
// wait in lasting_effects_to_add. Outcomes are read from hit points, those two lists, the log and
// the calls recorded by the view.
class HitRules : public testing::RulesTest {};

TEST_F(HitRules, StartHitPointsFromLevelVitalityAndShinyKind) {
    struct Case {
        int32_t level;
        int32_t vitality;
        const char* shiny;
        int32_t start_hp;
    };
    // The rows fit a base of 10 + 3 x level plus a truncated vitality share, which is then
    // multiplied by the shiny factor and truncated again. Level 1 with vitality 10 gives 13 + 4 =
    // 17, and golden turns that into (int)(25.5) = 25. With vitality 0 the base 13 becomes 26 for
    // diamond and 39 for iridescent.
    const Case cases[] = {
        {1, 10, "", 17},          {1, 10, "golden", 25},  {1, 0, "", 13},
        {1, 0, "diamond", 26},    {1, 0, "iridescent", 39}, {5, 7, "", 31},  // 25 + (int)(6.5625)
        {10, 33, "golden", 133},  // 40 + (int)(49.500004f) = 89, then (int)(133.5f)
        {1, 10, "sparkly", 17},   // an unknown kind multiplies by 1
    };
    for (const Case& c : cases) {
        const GenericCombatant& fighter = Fighter(0, {c.vitality, 0, 0, 0, 0, 0}, c.level, c.shiny);
        EXPECT_EQ(fighter.start_hp, c.start_hp) << c.level << " " << c.vitality << " " << c.shiny;
        // A new fighter begins at full health, so the shiny factor has to reach the current hit
        // points as well as the starting ones.
        EXPECT_EQ(fighter.curr_hp, fighter.start_hp);
    }
    // The percent is the bonus on top of the normal value, not the factor itself: 200 means three
    // times, as in 13 becoming 39 above.
    EXPECT_EQ(BattleShared::GetShinyPercent("iridescent"), 200);
    EXPECT_EQ(BattleShared::GetShinyMultiplier("golden"), 1.5f);
}

TEST_F(HitRules, InitRefusesSkillsThatAreNotWholeNumbers) {
    GenericCombatant fighter;
    CreatureStats stats = testing::SkillStats({1, 2, 3, 4, 5, 6});
    // A fraction makes Init fail as a whole; it is not cut down to 6.
    stats.Set("Luck", "6.5");
    EXPECT_FALSE(fighter.Init(1, 0, stats, nullptr, "").ok());
    // Spaces around the number are accepted, and so is a negative value. It is stored as it
    // stands, because the lower bound of 1 belongs to reading a skill through GetSkill, not to
    // start_skills.
    stats.Set("Luck", " -6 ");
    ASSERT_TRUE(fighter.Init(1, 0, stats, nullptr, "").ok());
    EXPECT_EQ(fighter.start_skills.luck, -6);
}

TEST_F(HitRules, SkillsFollowStandingEffectsAndNeverFallBelowOne) {
    GenericCombatant& fighter = Fighter(0, {5, 5, 5, 5, 5, 5});
    GenericCombatant& enemy = Fighter(1, {5, 5, 5, 5, 5, 5});
    // Tags that concern different skills can share one effect. Here med moves a skill by 1,
    // med-high by 2 and high by 3 in Curse, so each expectation below can be traced to a single
    // tag, except attack, which Weak lowers too.
    const MoveData move = testing::Move(
        "Curse|Effect=EFF_DEC_OUT_DMG(high). EFF_INC_IN_DMG(med). EFF_INC_ACC(med-high). EFF_INC_DG(bogus)\n"
        "Weak|Effect=EFF_DEC_OUT_DMG(high)\n"
        "Hidden|Effect=EFF_DEC_DG(high)");
    using S = LastingEffect::lasting_effect_style;
    // Puts the effect in force at once, bypassing the queue, so GetSkill sees it without a turn
    // being played.
    const auto add = [&](const char* effect, S style, int32_t slot) {
        fighter.lasting_effects_added.push_back(std::make_shared<LastingEffect>(
            move, effect, &enemy, style, fighter, 20, BattleShared::creature_skills_{}, slot, 2, ""));
    };
    add("Curse", S::exist_but_dont_reapply, 0);
    // The same high intensity takes 4 here against 3 in Curse; the two differ in style and in the
    // index passed, 3 against 0. Attack would come to -2 and is raised to 1.
    add("Weak", S::reapply_every_turn, 3);
    // If this countdown were counted, its high drop would pull dodge well below the 6 expected
    // further down.
    add("Hidden", S::countdown, 0);  // countdowns and traps do not count
    EXPECT_EQ(fighter.GetSkill("attack"), 1);    // 5 - 3 - 4
    EXPECT_EQ(fighter.GetSkill("defense"), 4);   // lowered by "EFF_INC_IN_DMG"
    EXPECT_EQ(fighter.GetSkill("accuracy"), 7);
    EXPECT_EQ(fighter.GetSkill("dodge"), 6);     // an unknown word moves by 1, and is logged
    EXPECT_EQ(fighter.GetSkill("vitality"), 5);
    EXPECT_EQ(fighter.GetSkill("luck"), 5);
    // The whole log is searched because the message comes from reading dodge, and its place among
    // other entries does not matter here.
    EXPECT_NE(std::find(log.begin(), log.end(), "ERROR: unknown length_or_intensity encountered"), log.end());
}

// The single-precision thresholds: miss below 0.1 - a * 0.1, dodge below
// g = d * 0.17 + 0.03, both computed in float and compared as doubles.
TEST_F(HitRules, MissAndDodgeThresholdsInSinglePrecision) {
    const MoveData move = testing::Move("Bite|Effect=EFF_DEC_HP(med)");
    struct Case {
        int32_t accuracy;
        int32_t dodge;
        double r2;
        double r3;  // negative: the strike ends before the dodge draw
        Result result;
    };
    // The thresholds are worked out in float and widened afterwards, with skills divided by 10, so
    // 5 enters as 0.5f. Computing them in double would give slightly smaller numbers, and the
    // boundary rows would then test the wrong side.
    const double miss5 = static_cast<double>(0.1f - 0.5f * 0.1f);            // 0.0500000007...
    const double dodge5 = static_cast<double>(0.5f * 0.17f + 0.03f);         // 0.1150000021...
    // Both comparisons are strict: a draw equal to the threshold passes, and one 1e-12 lower does
    // not. That is why accuracy 10 gets past a draw of 0.0, its threshold being 0.1f - 0.1f = 0.
    // Dodge 58 gives about 1.016, above any draw below 1, while dodge 57 still lets 0.999 through.
    const Case cases[] = {
        {5, 5, miss5 - 1e-12, -1, Result::miss},
        {5, 5, miss5, dodge5 - 1e-12, Result::dodge},
        // The double values 0.05 and 0.115 lie below the float thresholds.
        {5, 5, 0.05, -1, Result::miss},
        {5, 5, 0.06, 0.115, Result::dodge},
        {5, 5, miss5, dodge5, Result::hit},
        {10, 5, 0.0, dodge5, Result::hit},   // accuracy 10 never misses
        {30, 58, 0.0, 0.999999, Result::dodge},  // dodge 58: g above 1
        {30, 57, 0.0, 0.999, Result::hit},       // dodge 57: g = 0.99899995
        {-4, 0, 0.0899, -1, Result::miss},       // skills read at least 1: m = 0.09
    };
    for (const Case& c : cases) {
        // Accuracy is the fourth number of the skill list and dodge the fifth; vitality comes
        // first. Only the caster's accuracy and the receiver's dodge take part in the decision, so
        // the other skills stay 0.
        const GenericCombatant& caster = Fighter(0, {0, 0, 0, c.accuracy, 0, 0});
        const GenericCombatant& receiver = Fighter(1, {0, 0, 0, 0, c.dodge, 0});
        // The failure draw comes first even though Bite has no tag that can fail, so 0.99 must be
        // queued ahead of r2 or the two would be shifted.
        random->Queue({0.99, c.r2});
        // A miss settles the matter before dodge is drawn, so rows that miss queue nothing for it.
        if (c.r3 >= 0) random->Queue({c.r3});
        // The last argument is true when the caster strikes the other team, and false for a
        // teammate or for oneself.
        EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Bite", caster, receiver, true), c.result)
            << c.accuracy << " " << c.dodge << " " << c.r2 << " " << c.r3;
    }
}

TEST_F(HitRules, FailureSelfReflectAndUntouchableEndTheRollEarly) {
    // Shield carries two tags with failure chances. The larger one alone decides, so the chances
    // are not added up. Odd uses a word that is not a known intensity.
    const MoveData move = testing::Move(
        "Shield|Effect=EFF_IMP_HIT(med). EFF_CANCEL(high)\n"
        "Mirror|Effect=EFF_REF_DMG(low)\n"
        "Heal|Effect=EFF_INC_HP(med)\n"
        "Odd|Effect=EFF_LSE_TRN(huge)");
    GenericCombatant& caster = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& mate = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& enemy = Fighter(1, {0, 0, 0, 0, 0, 0});

    random->Queue({0.49});  // below the largest failure chance, 0.5
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Shield", caster, caster, false), Result::failed);
    random->Queue({0.5});   // on oneself: only the failure draw
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Shield", caster, caster, false), Result::hit);
    // A first draw of 0.0 would fail against any chance above zero, so getting past it shows the
    // chance is exactly zero. The second 0.0 then misses, since accuracy 0 reads as 1 and the
    // threshold is 0.09.
    random->Queue({0.0, 0.0});  // an unknown intensity never fails, and is logged
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Odd", caster, enemy, true), Result::miss);
    // This message has a dash after ERROR, unlike the colon in the one GetSkill logs for an
    // unknown word, so the two can be told apart.
    EXPECT_EQ(log.back(), "ERROR - unknown length_or_intensity encountered");

    using S = LastingEffect::lasting_effect_style;
    // EFF_IMP_HIT in force is what makes the holder untouchable. It works by being present, hence
    // the style that is not reapplied.
    mate.lasting_effects_added.push_back(
        std::make_shared<LastingEffect>(move, "Shield", &mate, S::exist_but_dont_reapply, mate, 1, BattleShared::creature_skills_{}, 0, -1, ""));
    // One draw is enough, because an untouchable receiver is settled right after the failure draw,
    // before miss and dodge.
    random->Queue({0.99});  // a teammate's heal on an untouchable fighter is dodged
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Heal", caster, mate, false), Result::dodge);
    random->Queue({0.99});  // an enemy's strike too
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Heal", enemy, mate, true), Result::dodge);

    // A reflect of the receiver's own side turns enemy strikes back; one that
    // the other side cast on the caster does the same.
    mate.lasting_effects_added.push_back(
        std::make_shared<LastingEffect>(move, "Mirror", &caster, S::exist_but_dont_reapply, mate, 1, BattleShared::creature_skills_{}, 0, -1, ""));
    // Shield is still in force on mate, so getting reflect instead of dodge shows that the reflect
    // is checked before the untouchable state.
    random->Queue({0.99});
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Heal", enemy, mate, true), Result::reflect);
    // The holder here is the one who strikes. The effect was cast by the other team, which makes
    // it a bad reflect: it turns the holder's own strikes back although the receiver carries no
    // Mirror.
    enemy.lasting_effects_added.push_back(
        std::make_shared<LastingEffect>(move, "Mirror", &caster, S::exist_but_dont_reapply, enemy, 1, BattleShared::creature_skills_{}, 0, -1, ""));
    EXPECT_TRUE(enemy.HasBadReflect());
    EXPECT_FALSE(enemy.HasGoodReflect());
    random->Queue({0.99});
    EXPECT_EQ(BattleShared::GetHitMissDodge(*move, "Heal", enemy, caster, true), Result::reflect);
}

TEST_F(HitRules, TwoReflectsDecideByTheFirst) {
    const MoveData move = testing::Move("Mirror|Effect=EFF_REF_DMG(low)");
    GenericCombatant& holder = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& enemy = Fighter(1, {0, 0, 0, 0, 0, 0});
    using S = LastingEffect::lasting_effect_style;
    // The order of this list is the point of the test: the own side's Mirror goes in first and the
    // enemy's second. Were the last one to decide, both expectations below would be reversed.
    for (GenericCombatant* caster : {&holder, &enemy}) {
        holder.lasting_effects_added.push_back(std::make_shared<LastingEffect>(
            move, "Mirror", caster, S::exist_but_dont_reapply, holder, 1, BattleShared::creature_skills_{}, 0, -1, ""));
    }
    EXPECT_TRUE(holder.HasGoodReflect());
    EXPECT_FALSE(holder.HasBadReflect());
}

TEST_F(HitRules, StrikesApplyQueueAndShowByStyle) {
    const MoveData move = testing::Move(
        "Bite|Effect=EFF_DEC_HP(med). EFF_DEC_ACC(low)\n"
        "Burn|Effect=EFF_DEC_HP(low)\n"
        "Pit|Effect=EFF_DEC_HP(low)");
    // Accuracy 10 brings the miss threshold to 0. Level 1 with vitality 0 gives both fighters 13
    // start hit points, the 13 in the damage base below.
    GenericCombatant& caster = Fighter(0, {0, 10, 0, 10, 0, 0});
    GenericCombatant& enemy = Fighter(1, {0, 0, 0, 0, 0, 0});
    testing::RecordingView& view = ViewOf(enemy);

    random->Queue({0.9, 0.5, 0.5, 0.5, 0.5, 0.9});  // r1, r2, r3, then the three damage draws
    BattleShared::AttemptStrike(Cast(move, caster, Style::apply_now, "Bite"), caster, enemy, std::nullopt, {});
    // base (int)(0.32 * 13) = 4; defense reads 1 and keeps 0.9625: (int)(3.85) = 3
    EXPECT_EQ(enemy.curr_hp, 10);
    // Damage lands at once, but the debuff only waits in the queue; it joins the effects in force
    // when the queue is shown.
    ASSERT_EQ(enemy.lasting_effects_to_add.size(), 1u);  // the accuracy debuff stands
    EXPECT_EQ(enemy.lasting_effects_to_add[0]->style, LastingEffect::lasting_effect_style::exist_but_dont_reapply);

    // Three draws suffice for a delayed strike or a trap, as the damage is rolled later, when the
    // effect falls or springs.
    random->Queue({0.9, 0.5, 0.5});
    BattleShared::AttemptStrike(Cast(move, caster, Style::apply_delay, "Burn", Target::enemy, 0, "med-long"), caster,
                                enemy, std::nullopt, {});
    random->Queue({0.9, 0.5, 0.5});
    BattleShared::AttemptStrike(Cast(move, caster, Style::apply_trap, "Pit"), caster, enemy, std::nullopt, {});
    ASSERT_EQ(enemy.lasting_effects_to_add.size(), 3u);
    // The stored name is the effect name plus a suffix, Timeup for a countdown and Activated for a
    // trap.
    EXPECT_EQ(enemy.lasting_effects_to_add[1]->effect_name, "BurnTimeup");
    EXPECT_EQ(enemy.lasting_effects_to_add[1]->APL_DLY_turns_til_expire, 5);
    EXPECT_EQ(enemy.lasting_effects_to_add[2]->effect_name, "PitActivated");
    // The side that laid the trap picks the trigger: one laid by the other team waits for its
    // holder to move, while one from the holder's own team waits for an attack.
    EXPECT_EQ(enemy.lasting_effects_to_add[2]->APL_TRP_activation_logic,
              LastingEffect::trap_activation_logic::if_move_at_all);

    random->Queue({0.9, 0.0, 0.0});  // accuracy 10 never misses; dodge 1 dodges below 0.047
    BattleShared::AttemptStrike(Cast(move, caster, Style::apply_now, "Bite"), caster, enemy, std::nullopt, {});
    // The view keeps every call since the start, so this list covers all four strikes. The
    // accuracy debuff shows nothing yet, the countdown and the trap appear as soon as they are
    // queued, and the dodge adds a single last entry.
    const std::vector<std::string> expected = {
        "healthbar", "splat -3", "colour red", "particles Bite", "ticktock BurnTimeup", "trap PitActivated",
        "missdodge 3"};
    EXPECT_EQ(view.calls, expected);
}

TEST_F(HitRules, AReflectionIsReflectedOnceAndTrapsSpringOnEveryStrike) {
    const MoveData move = testing::Move("Bite|Effect=EFF_DEC_HP(med)\nMirror|Effect=EFF_REF_DMG(low)\nPit|Effect=EFF_DEC_HP(low)");
    GenericCombatant& caster = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& mate = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& enemy = Fighter(1, {0, 0, 0, 0, 0, 0});
    using S = LastingEffect::lasting_effect_style;
    enemy.lasting_effects_added.push_back(std::make_shared<LastingEffect>(
        move, "Mirror", &enemy, S::exist_but_dont_reapply, enemy, 1, BattleShared::creature_skills_{}, 0, -1, ""));
    // A trap the enemy's own side laid waits for an attack on it.
    auto trap = std::make_shared<LastingEffect>(move, "PitActivated", &enemy, S::trap, enemy, 1,
                                                BattleShared::creature_skills_{}, 0, -1, "");
    // A trap does not spring in the turn it was laid. Clearing the mark by hand stands for the
    // end-of-turn pass.
    trap->just_added = false;
    enemy.lasting_effects_added.push_back(trap);

    Applicator strike = Cast(move, caster, Style::apply_now, "Bite");
    // Differs on purpose from the 13 hit points both fighters start with, so finding 40 in the
    // copy shows it was carried over rather than read anew from a fighter.
    strike.on_cast_start_hp = 40;
    std::vector<Applicator> reflected;
    const auto keep = [&](Applicator a) { reflected.push_back(std::move(a)); };
    // The reflect is settled after the failure draw, with no miss or dodge draw.
    random->Queue({0.9});
    BattleShared::AttemptStrike(strike, caster, enemy, std::nullopt, keep);
    ASSERT_EQ(reflected.size(), 1u);
    // This refers into the vector that keep appends to, so it stays valid for the second strike
    // only as long as that strike hands over no further copy.
    const Applicator& back = reflected[0];
    EXPECT_EQ(back.attacker_, &enemy);
    EXPECT_EQ(back.selected_target_, &caster);
    // The target word is relative to the new attacker, so it remains enemy although the roles are
    // swapped.
    EXPECT_EQ(back.apply_target_, Target::enemy);
    EXPECT_EQ(back.n_reflects, 1);
    EXPECT_EQ(back.on_cast_start_hp, 40);
    EXPECT_FALSE(back.note_skills_when_appropriate);
    EXPECT_EQ(log.back(), "n_reflects=1 (REFLECT)");
    // The trap springs although the strike was turned back and did no damage to its holder.
    EXPECT_TRUE(trap->APL_TRP_sprung);
    EXPECT_EQ(trap->APL_TRP_sprung_by, &caster);

    // The copy comes back off a reflect of the caster's side: it stops there.
    caster.lasting_effects_added.push_back(std::make_shared<LastingEffect>(
        move, "Mirror", &mate, S::exist_but_dont_reapply, caster, 1, BattleShared::creature_skills_{}, 0, -1, ""));
    // The count goes from 1 to 2 and the strike ends there. Without this stop, two fighters with
    // reflects could pass one strike back and forth without end.
    random->Queue({0.9});
    BattleShared::AttemptStrike(back, enemy, caster, std::nullopt, keep);
    EXPECT_EQ(reflected.size(), 1u);
    EXPECT_EQ(log.back(), "n_reflects=2 (stop)");
    EXPECT_EQ(ViewOf(caster).calls, std::vector<std::string>{"missdodge 5"});
    EXPECT_EQ(caster.curr_hp, caster.start_hp);
}

TEST_F(HitRules, TrapsSpringOnlyForEnemyStrikesAfterTheirFirstTurn) {
    const MoveData move = testing::Move("Bite|Effect=EFF_DEC_HP(med)\nPit|Effect=EFF_DEC_HP(low)");
    GenericCombatant& holder = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& mate = Fighter(0, {0, 0, 0, 0, 0, 0});
    GenericCombatant& enemy = Fighter(1, {0, 0, 0, 0, 0, 0});
    // Laid by a teammate of the holder, so it must wait for an attack from the other team.
    holder.QueueLastingEffect(move, "PitActivated", &mate, LastingEffect::lasting_effect_style::trap, 10, {}, 0, -1, "");
    ShowQueued(holder);
    const auto& trap = holder.lasting_effects_added.front();
    EXPECT_EQ(trap->APL_TRP_activation_logic, LastingEffect::trap_activation_logic::if_self_attacked);

    holder.SpringTrapsOnAttacked(&enemy);
    EXPECT_FALSE(trap->APL_TRP_sprung) << "not in the turn it was laid";
    // The end-of-turn pass ends the trap's first turn; from here on only the kind of event and who
    // caused it matter.
    holder.AdvanceAllRepeatEffects();
    holder.SpringTrapsOnAttacked(&mate);
    holder.SpringTrapsOnMoved();
    EXPECT_FALSE(trap->APL_TRP_sprung) << "not by a teammate, nor by moving";
    // The second draw, 0.0, lies below the miss threshold of 0.09. Springing depends on being
    // struck at, not on being hit.
    random->Queue({0.0, 0.0});  // the enemy's strike misses; the trap springs all the same
    BattleShared::AttemptStrike(Cast(move, enemy, Style::apply_now, "Bite"), enemy, holder, std::nullopt, {});
    EXPECT_TRUE(trap->APL_TRP_sprung);
    EXPECT_EQ(trap->APL_TRP_sprung_by, &enemy);
}

}  // namespace
}  // namespace zorbel
