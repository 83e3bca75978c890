// Lasting effects over turn-ends: how long they last, what comes back, when
// countdowns fall and traps spring.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/rules/GenericCombatant.h"
#include "battle/rules/LastingEffect.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

using Style = LastingEffect::lasting_effect_style;
using ApStyle = Applicator::applicator_style;

// Drives lasting effects through whole turns and compares hit points, skills, lists and view calls
// with the expected course. Hit casts an effect with draws that are sure to land, which leaves the
// lasting part queued on the target. PlayTurn then brings queued effects into force, applies the
// due ones and finally advances them all. Draws for later damage must be queued just before the
// turn in which it falls. The turn that first shows an effect is turn 0 and does not use up its
// length.
class Lasting : public testing::RulesTest {
protected:
    // The effects display of one turn, then the end-of-turn pass, for every
    // fighter in order. Per-turn operations may drop effects from the list
    // they walk, so they walk a copy.
    void PlayTurn(std::initializer_list<GenericCombatant*> order) {
        // The order of the fighters matters: an effect that an earlier fighter's trap queues on a
        // later one is still shown in this turn, while one queued on a fighter already handled
        // waits for the next.
        for (GenericCombatant* fighter : order) {
            ShowQueued(*fighter);
            // The copied shared pointers also keep an effect alive when it removes itself from the
            // list in the middle of its own ReApply.
            const auto in_force = fighter->lasting_effects_added;
            for (const auto& effect : in_force) {
                while (effect->NeedsToReapply()) effect->ReApply(*fighter, std::nullopt);
                // The springing is shown before the trap is applied, since applying it uses the
                // trap up.
                if (effect->TrapSprungVisualMustBeShown()) effect->ShowTrapSprungVisual(*fighter);
                if (effect->TrapMustBeApplied()) effect->ApplyAsTrap(*fighter, std::nullopt);
            }
        }
        // Advancing is a separate pass after everyone's effects have acted, so no counter moves
        // while another fighter is still being handled.
        for (GenericCombatant* fighter : order) fighter->AdvanceAllRepeatEffects();
    }

    // Lets the caster strike the target with a scripted hit (r1, r2, r3), then
    // the draws of the resolution.
    void Hit(const MoveData& move, GenericCombatant& caster, GenericCombatant& target, ApStyle style,
             const std::string& effect, std::initializer_list<double> resolution = {}, const std::string& countdown = {}) {
        // A draw of 0.99 lies above the failure, miss and dodge thresholds that occur in these
        // tests.
        random->Queue({0.99, 0.99});
        // A teammate does not try to dodge, so the third draw is queued only across teams; an
        // extra one would be taken as the first damage draw.
        if (caster.team_id != target.team_id) random->Queue({0.99});
        random->Queue(resolution);
        BattleShared::AttemptStrike(Cast(move, caster, style, effect, Applicator::apply_target::enemy, 0, countdown), caster,
                                    target, std::nullopt, {});
    }

    // Accuracy 10 alone, which brings the miss threshold to 0.
    static constexpr BattleShared::creature_skills_ kPlain{0, 0, 0, 10, 0, 0};
};

TEST_F(Lasting, TurnsOfLengthWordsAndShinyCasters) {
    const MoveData move = testing::Move(
        "None|Effect=EFF_INC_DG(med)\n"
        "Short|Effect=EFF_INC_DG(med). LENGTH(short)\n"
        "Mid|Effect=LENGTH(short-med)\n"
        "Med|Effect=LENGTH(med)\n"
        "Longer|Effect=LENGTH(med-long)\n"
        "Long|Effect=LENGTH(long). LENGTH(short)\n"
        "Odd|Effect=LENGTH(high)");
    struct Case {
        const char* effect;
        const char* shiny;
        int32_t turns;
    };
    // The words from short to long stand for 3 to 7 turns, and an effect without a length lasts 3.
    // The shiny factor multiplies the turns and the result is truncated: golden makes 5 into
    // (int)(7.5) = 7 and 7 into 10. With two LENGTH tags the first one counts. A word that is no
    // length falls back to 3.
    const Case cases[] = {
        {"None", "", 3},          {"None", "golden", 4},   {"Short", "", 3},     {"Mid", "", 4},
        {"Med", "", 5},           {"Med", "golden", 7},    {"Longer", "", 6},    {"Long", "", 7},
        {"Long", "golden", 10},   {"Med", "diamond", 10},  {"Short", "iridescent", 9}, {"Odd", "", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LastingEffect::LastingTurns(*move, c.effect, c.shiny), c.turns) << c.effect << " " << c.shiny;
    }
    // Odd is the last row, so its message is still at the end of the log.
    EXPECT_EQ(log.back(), "ERROR: unknown length_or_intensity encountered");
}

TEST_F(Lasting, WhichEffectsLastAndInWhichStyle) {
    const MoveData move = testing::Move(
        "Dodge|Effect=EFF_INC_DG(med)\n"
        "Bite|Effect=EFF_DEC_HP(low)\n"
        "Burn|Effect=EFF_DEC_HP(low). LAST. LENGTH(short)\n"
        "Twice|Effect=EFF_INC_DG(low). LAST. LAST\n"
        "Hex|Effect=EFF_DEC_ACC(low). LAST\n"
        "Ward|Effect=EFF_IMP_HIT(low). EFF_REF_DMG(low)");
    struct Case {
        const char* effect;
        bool on_repeat;
        // Empty when the effect leaves nothing behind and so must not be queued.
        std::optional<Style> style;
    };
    // A pure damage effect lasts only if it has LAST or is queued as a repeat. The repeat flag
    // does not change Dodge, whose effect holds by being present and needs no reapplying.
    const Case cases[] = {
        {"Dodge", false, Style::exist_but_dont_reapply},
        {"Bite", false, std::nullopt},
        {"Bite", true, Style::reapply_every_turn},
        {"Burn", false, Style::reapply_every_turn},
        {"Dodge", true, Style::exist_but_dont_reapply},
        {"Twice", false, Style::reapply_every_turn},  // one "LAST" is left after the shortening
        {"Hex", false, Style::reapply_every_turn},    // the automatic damage comes back every turn
        {"Ward", false, Style::exist_but_dont_reapply},
    };
    GenericCombatant& holder = Fighter(0, kPlain);
    GenericCombatant& caster = Fighter(1, kPlain);
    for (const Case& c : cases) {
        // Emptied for each row, so the size check sees only the effect queued by this row.
        holder.lasting_effects_to_add.clear();
        holder.QueueIfNecessary(move, c.effect, &caster, c.on_repeat, 10, {}, 0, "");
        if (!c.style) {
            EXPECT_TRUE(holder.lasting_effects_to_add.empty()) << c.effect;
            continue;
        }
        ASSERT_EQ(holder.lasting_effects_to_add.size(), 1u) << c.effect;
        EXPECT_EQ(holder.lasting_effects_to_add[0]->style, *c.style) << c.effect << " " << c.on_repeat;
    }
}

TEST_F(Lasting, ARepeatingEffectHitsAtTheCastAndInEachOfItsTurns) {
    const MoveData move = testing::Move("Burn|Effect=EFF_DEC_HP(low). LAST. LENGTH(short)");
    // Level 10 with vitality 0 gives 40 start hit points, the base of the damage. The target's
    // vitality of 100 lets it survive all four hits.
    GenericCombatant& caster = Fighter(0, {0, 10, 0, 10, 0, 0}, 10);
    GenericCombatant& target = Fighter(1, {100, 0, 0, 0, 0, 0}, 10);
    std::vector<int32_t> hp;
    Hit(move, caster, target, ApStyle::apply_now, "Burn", {0.5, 0.5, 0.9});
    for (int turn = 0; turn <= 4; ++turn) {
        // Turn 0 only shows the effect and turn 4 comes after its end, so neither takes damage
        // draws. The three turns between match LENGTH(short).
        if (turn > 0 && turn <= 3) random->Queue({0.5, 0.5, 0.9});
        PlayTurn({&caster, &target});
        hp.push_back(target.curr_hp);
    }
    // Each hit: base (int)(0.32 x 40) = 12, x 0.8 = 9; defense 1 keeps 0.9625: 8.
    const int32_t full = target.start_hp;
    EXPECT_EQ(hp, (std::vector<int32_t>{full - 8, full - 16, full - 24, full - 32, full - 32}));
    EXPECT_TRUE(target.lasting_effects_added.empty());
}

TEST_F(Lasting, AStandingEffectHoldsFromItsCastToTheEndOfItsLastTurn) {
    const MoveData move = testing::Move("Dodge|Effect=EFF_INC_DG(med)");
    // The plain caster's effect lasts 3 turns and the golden one's (int)(4.5) = 4, which is why
    // the two lists differ only in the last entry.
    for (const char* shiny : {"", "golden"}) {
        GenericCombatant& caster = Fighter(0, kPlain, 1, shiny);
        GenericCombatant& mate = Fighter(0, {0, 0, 0, 0, 5, 0});
        Hit(move, caster, mate, ApStyle::apply_now, "Dodge");
        std::vector<int32_t> dodge;
        for (int turn = 0; turn <= 4; ++turn) {
            // A queued effect does not yet count for GetSkill, so it is brought into force before
            // the reading. PlayTurn then finds the queue already empty.
            ShowQueued(mate);
            dodge.push_back(mate.GetSkill("dodge"));
            PlayTurn({&mate});
        }
        const std::vector<int32_t> expected = *shiny ? std::vector<int32_t>{6, 6, 6, 6, 6} : std::vector<int32_t>{6, 6, 6, 6, 5};
        EXPECT_EQ(dodge, expected) << shiny;
        EXPECT_TRUE(mate.lasting_effects_added.empty());
    }
}

TEST_F(Lasting, ACountdownTicksThenFallsInItsLastTurn) {
    const MoveData move = testing::Move("Burn|Effect=EFF_DEC_HP(low). EFF_DEC_DG(low)");
    GenericCombatant& caster = Fighter(0, {0, 10, 0, 10, 0, 0}, 10);
    GenericCombatant& target = Fighter(1, {100, 0, 0, 0, 0, 0}, 10);
    // No damage draws here, as a delayed effect rolls its damage when it falls.
    Hit(move, caster, target, ApStyle::apply_delay, "Burn", {}, "short");
    PlayTurn({&caster, &target});  // T0: shown
    PlayTurn({&caster, &target});  // T1: ticks
    EXPECT_EQ(target.curr_hp, target.start_hp);
    random->Queue({0.5, 0.5, 0.9});
    PlayTurn({&caster, &target});  // T2: ticks as the expiry, falls, and leaves its standing part
    EXPECT_EQ(target.curr_hp, target.start_hp - 8);
    EXPECT_TRUE(target.lasting_effects_added.empty());
    // The dodge debuff starts only when the countdown falls. By then the target's queue was
    // already shown in this turn, so it is found waiting rather than in force.
    ASSERT_EQ(target.lasting_effects_to_add.size(), 1u);
    EXPECT_EQ(target.lasting_effects_to_add[0]->effect_name, "BurnTimeup");
    EXPECT_EQ(target.lasting_effects_to_add[0]->style, Style::exist_but_dont_reapply);
    const std::vector<std::string> expected = {
        "ticktock BurnTimeup", "ticktock BurnTimeup", "ticktock BurnTimeup expire", "healthbar", "splat -8",
        "colour red",          "particles BurnTimeup", "indicators"};
    EXPECT_EQ(ViewOf(target).calls, expected);
    EXPECT_EQ(BattleShared::GetCountdownDuration("med-long"), 5);
    // The word must match exactly. The trailing space makes it unknown, which is logged and yields
    // 3.
    EXPECT_EQ(BattleShared::GetCountdownDuration("long "), 3);
    EXPECT_EQ(log.back(), "ERROR: unknown countdown_duration:long ");
}

TEST_F(Lasting, ATrapOnAnEnemySpringsWhenItMovesAndActsThatTurn) {
    const MoveData move = testing::Move("Pit|Effect=EFF_DEC_HP(low)");
    GenericCombatant& caster = Fighter(0, {0, 10, 0, 10, 0, 0}, 10);
    GenericCombatant& enemy = Fighter(1, {100, 0, 0, 0, 0, 0}, 10);
    Hit(move, caster, enemy, ApStyle::apply_trap, "Pit");
    PlayTurn({&caster, &enemy});
    PlayTurn({&caster, &enemy});
    EXPECT_EQ(enemy.curr_hp, enemy.start_hp) << "a trap waits without limit";
    // The trap was laid by the other team, so the holder's own move triggers it. This only marks
    // it as sprung; the damage comes when the next turn is played.
    enemy.SpringTrapsOnMoved();
    random->Queue({0.5, 0.5, 0.9});
    PlayTurn({&caster, &enemy});
    EXPECT_EQ(enemy.curr_hp, enemy.start_hp - 8);
    // A trap is used up by springing once.
    EXPECT_TRUE(enemy.lasting_effects_added.empty());
    EXPECT_EQ(ViewOf(enemy).calls.front(), "trap PitActivated");
    EXPECT_EQ(ViewOf(enemy).calls[1], "trap PitActivated activated");
}

TEST_F(Lasting, AnOwnSideTrapHitsTheEnemyThatStruckItsHolder) {
    const MoveData move = testing::Move("Bite|Effect=EFF_INC_DG(low)\nSpikes|Effect=EFF_DEC_HP(low). EFF_DEC_ACC(low)");
    GenericCombatant& holder = Fighter(0, kPlain);
    GenericCombatant& enemy = Fighter(1, {100, 10, 0, 10, 0, 0}, 10);
    // The values 400 and attack 10 are handed over with the trap, while the holder has 13 start
    // hit points and attack 0. The damage of 98 can only come from the values given at the cast.
    holder.QueueLastingEffect(move, "SpikesActivated", &holder, Style::trap, 400, {0, 10, 0, 0, 0, 0}, 0, -1, "");
    // Takes the trap past its first turn, in which it cannot spring.
    PlayTurn({&holder, &enemy});
    Hit(move, enemy, holder, ApStyle::apply_now, "Bite");
    random->Queue({0.5, 0.5, 0.9});
    // The holder goes first, so the debuff its trap queues on the enemy is brought into force when
    // the enemy's queue is shown, still within this turn.
    PlayTurn({&holder, &enemy});
    // (int)(0.32 x 400) x 0.8 = 102; enemy defense 1 keeps 0.9625: 98
    EXPECT_EQ(enemy.curr_hp, enemy.start_hp - 98);
    ASSERT_EQ(enemy.lasting_effects_added.size(), 1u) << "the trap's standing part goes to its receiver";
    EXPECT_EQ(enemy.lasting_effects_added[0]->effect_name, "SpikesActivated");
    ASSERT_EQ(holder.lasting_effects_added.size(), 1u) << "the sprung trap is gone";
    // The enemy's strike also left its dodge bonus on the holder, so one effect remains after the
    // trap is gone.
    EXPECT_EQ(holder.lasting_effects_added[0]->effect_name, "Bite");
}

TEST_F(Lasting, PurifyDuringItsOwnRepeatKeepsTheEffectUsableAndDyingClearsAll) {
    const MoveData move = testing::Move("Cleanse|Effect=EFF_CANCEL(low). EFF_DEC_HP(low). LAST");
    GenericCombatant& caster = Fighter(1, {0, 10, 0, 10, 0, 0}, 10);
    GenericCombatant& target = Fighter(0, {100, 0, 0, 0, 0, 0}, 10);
    target.QueueLastingEffect(move, "Cleanse", &caster, Style::reapply_every_turn, 40, {}, 0, -1, "");
    // The first turn only shows the effect, so no draws are needed yet.
    PlayTurn({&target});
    random->Queue({0.5, 0.5, 0.9});
    PlayTurn({&target});  // purifies itself away while it applies
    EXPECT_TRUE(target.lasting_effects_added.empty());
    // EFF_CANCEL stands before the damage tag. The particles of the hit as the last call show that
    // the effect ran to its end after it had left the list.
    EXPECT_EQ(ViewOf(target).calls.back(), "particles Cleanse");

    target.QueueLastingEffect(move, "Cleanse", &caster, Style::trap, 40, {}, 0, -1, "");
    // Brings the trap into force while the countdown queued next stays waiting, so Die has one
    // effect to clear in each list.
    ShowQueued(target);
    target.QueueLastingEffect(move, "Cleanse", &caster, Style::countdown, 40, {}, 0, 2, "");
    target.Die();
    EXPECT_TRUE(target.dead);
    EXPECT_TRUE(target.lasting_effects_added.empty());
    EXPECT_TRUE(target.lasting_effects_to_add.empty());
}

}  // namespace
}  // namespace zorbel
