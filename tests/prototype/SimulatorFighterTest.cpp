// The crowd fighters' brain on small scripted worlds: chunk registration,
// target choice, the attack advantage and reach, and what a creature without
// a move for a target does.
#include "tests/prototype/SimulatorFixture.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "prototype/Fighter3D.h"
#include "prototype/SimulatorFloorChunk.h"

#include <gmock/gmock.h>

#include <set>

namespace zorbel::testing {
namespace {

using ::testing::ElementsAre;
using state = SimulatorFighter::fighter_state_t;

// Keeps a fighter where it stands and its timers from firing unless a test sets them.
void Hold(SimulatorFighter& fighter) {
    fighter.move_dir = glm::vec3(0);
    fighter.ticks_til_change_dir = fighter.ticks_til_check_chunk = fighter.ticks_til_attack = 100000;
}

class SimulatorFighterTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        LaunchEmpty();
    }
    // Runs one attack attempt of `fighter` on its primary target.
    void AttemptAttack(SimulatorFighter& fighter) {
        fighter.ticks_til_attack = 1;
        Step();
        fighter.ticks_til_attack = 100000;
    }
    // Until `fighter`'s move has played out (the blank attack clip lasts 1.5 s).
    void FinishAttack() { Step(80); }
};

TEST_F(SimulatorFighterTest, InitDrawsLevelAndSizeTogether) {
    engine::Random::InitState(7);
    int small = 0;
    for (int i = 0; i < 20; ++i) {
        SimulatorFighter& fighter = Place(1, 1, 1, {MoveOn("ENM")});
        // Vitality 70: level 7 has 112 hit points, level 12 has 166.
        if (fighter.scale == 0.5f) {
            ++small;
            EXPECT_EQ(fighter.start_hp, 112);
        } else {
            EXPECT_EQ(fighter.scale, 1.0f);
            EXPECT_EQ(fighter.start_hp, 166);
        }
        EXPECT_EQ(fighter.hp, fighter.start_hp);
        EXPECT_EQ(fighter.fighter_3d->scale, fighter.scale);
        EXPECT_TRUE(fighter.bounce_anm_progress >= 0 && fighter.bounce_anm_progress <= 0.99f);
        EXPECT_TRUE(fighter.ticks_til_check_chunk >= 1 && fighter.ticks_til_check_chunk < 60);
        EXPECT_TRUE(fighter.ticks_til_change_dir >= 25 && fighter.ticks_til_change_dir < 40);
        EXPECT_TRUE(fighter.ticks_til_attack >= 25 && fighter.ticks_til_attack < 40);
        EXPECT_TRUE(fighter.brain_n_attacks == 0 || fighter.brain_n_attacks == 1);
    }
    EXPECT_TRUE(small > 0 && small < 20);
}

TEST_F(SimulatorFighterTest, ChunksTruncateTowardZeroAndAMissingChunkKeepsTheOldOne) {
    SimulatorFighter& fighter = Place(1, 1, 1, {MoveOn("ENM")});
    Hold(fighter);
    struct Case {
        float x, z;
        std::string chunk;
    };
    const Case cases[] = {{4.9f, 1, "0,0"}, {5.0f, 1, "1,0"}, {-4.9f, 1, "0,0"}, {9.9f, 9.9f, "1,1"},
                          {12, 1, "1,1"} /* off the floor: stays */, {-3, 6, "0,1"}};
    for (const Case& c : cases) {
        fighter.transform().SetPosition({c.x, 0, c.z});
        fighter.CalcChunk();
        ASSERT_TRUE(fighter.chunk_within) << c.x;
        EXPECT_EQ(SimulatorLogic::ChunkKey(fighter.curr_chunk_x, fighter.curr_chunk_z), c.chunk) << c.x << "," << c.z;
        int holders = 0;
        for (const auto& [key, chunk] : world->floor_chunks) {
            for (const auto& held : chunk->fighters_within) holders += held.get() == &fighter;
        }
        EXPECT_EQ(holders, 1) << c.x;
        EXPECT_EQ(fighter.chunk_within->fighters_within.back().get(), &fighter);
    }
    EXPECT_THAT(fighter.GetCheckCoords(0), ElementsAre("0,1"));
    fighter.transform().SetPosition({1, 0, 1});
    fighter.CalcChunk();
    EXPECT_THAT(fighter.GetCheckCoords(1),
                ElementsAre("-1,-1", "-1,0", "-1,1", "0,-1", "0,0", "0,1", "1,-1", "1,0", "1,1"));
}

TEST_F(SimulatorFighterTest, TargetSearchPrefersItsOwnChunkAndFreeFighters) {
    SimulatorFighter& seeker = Place(1, 1, 1, {MoveOn("ENM")});
    SimulatorFighter& near_enemy = Place(2, 3, 1, {MoveOn("ENM")});
    SimulatorFighter& far_enemy = Place(2, 7, 1, {MoveOn("ENM")});
    SimulatorFighter& teammate = Place(1, 2, 2, {MoveOn("ENM")});
    for (SimulatorFighter* fighter : {&seeker, &near_enemy, &far_enemy, &teammate}) Hold(*fighter);
    using kind = SimulatorFighter::target_type_;

    EXPECT_EQ(seeker.SearchNearbyChunksForTarget(0, kind::enemy), &near_enemy);
    EXPECT_EQ(seeker.SearchNearbyChunksForTarget(0, kind::ally), &teammate);
    // A busy enemy in its own chunk still beats a free one further off...
    near_enemy.fighter_state = state::attacking;
    seeker.ScanForEnemy();
    EXPECT_EQ(seeker.primary_target.get(), &near_enemy);
    // ...but within one search a free fighter beats a busy one.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seeker.SearchNearbyChunksForTarget(1, kind::enemy), &far_enemy);
    // A dying fighter is nobody's target.
    near_enemy.fighter_state = state::DYING;
    seeker.ScanForEnemy();
    EXPECT_EQ(seeker.primary_target.get(), &far_enemy);
    far_enemy.fighter_state = state::DYING;
    seeker.ScanForEnemy();
    EXPECT_EQ(seeker.primary_target.get(), nullptr);
}

TEST_F(SimulatorFighterTest, TheAttackAdvantageMakesEnemiesTakeTurns) {
    SimulatorFighter& a = Place(1, 1, 1, {MoveOn("ENM")});
    SimulatorFighter& b = Place(2, 3, 1, {MoveOn("ENM")});
    Hold(a);
    Hold(b);
    a.SetPrimaryTarget(&b);
    b.SetPrimaryTarget(&a);
    a.brain_n_attacks = b.brain_n_attacks = 0;

    AttemptAttack(a);
    EXPECT_EQ(a.fighter_state, state::attacking);
    EXPECT_EQ(b.fighter_state, state::being_attacked);
    EXPECT_FALSE(a.has_attack_advantage);
    EXPECT_TRUE(b.has_attack_advantage);
    FinishAttack();
    EXPECT_EQ(a.fighter_state, state::idle_wandering);
    EXPECT_EQ(b.fighter_state, state::idle_wandering);
    EXPECT_EQ(a.brain_n_attacks, 1);
    EXPECT_EQ(a.primary_target.get(), &b);

    AttemptAttack(a);  // without the advantage, against an enemy that has it
    EXPECT_EQ(a.fighter_state, state::idle_wandering);
    AttemptAttack(b);  // the enemy strikes back
    EXPECT_EQ(b.fighter_state, state::attacking);
    EXPECT_FALSE(b.has_attack_advantage);
    EXPECT_TRUE(a.has_attack_advantage);
    FinishAttack();
    AttemptAttack(a);
    EXPECT_EQ(a.fighter_state, state::attacking);
    FinishAttack();
    // The second attack on an enemy drops it.
    EXPECT_EQ(a.brain_n_attacks, 2);
    EXPECT_EQ(a.primary_target.get(), nullptr);
}

TEST_F(SimulatorFighterTest, AnAttackReachesExactlyThreeAndAHalf) {
    for (const auto& [gap, attacks] : {std::pair{3.5f, true}, std::pair{3.51f, false}}) {
        SimulatorFighter& a = Place(1, 1, 1, {MoveOn("ENM")});
        SimulatorFighter& b = Place(2, 1, 1, {MoveOn("ENM")});
        Hold(a);
        Hold(b);
        b.transform().SetPosition({1 + gap, 0, 1});
        a.SetPrimaryTarget(&b);
        AttemptAttack(a);
        EXPECT_EQ(a.fighter_state == state::attacking, attacks) << gap;
        FinishAttack();
    }
}

TEST_F(SimulatorFighterTest, MovesGoOnlyOnTheTargetsTheyAreFor) {
    // Self and teammate moves: the fighter turns to them once it has made its
    // attacks, and completing one resets the count.
    SimulatorFighter& healer = Place(1, 1, 1, {MoveOn("SLF"), MoveOn("ALI"), MoveOn("ENM")});
    SimulatorFighter& teammate = Place(1, 2, 1, {MoveOn("ENM")});
    SimulatorFighter& enemy = Place(2, 3, 1, {MoveOn("ENM")});
    for (SimulatorFighter* fighter : {&healer, &teammate, &enemy}) Hold(*fighter);
    EXPECT_THAT(healer.Record()->self_moves, ElementsAre(0));
    EXPECT_THAT(healer.Record()->ally_moves, ElementsAre(1));
    EXPECT_THAT(healer.Record()->attack_moves, ElementsAre(2));
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        engine::Random::InitState(seed);
        healer.SetPrimaryTarget(nullptr);
        healer.brain_n_attacks = 2;
        healer.ticks_til_check_chunk = 1;
        Step();
        SimulatorFighter* chosen = healer.primary_target.get();
        EXPECT_TRUE(chosen == &healer || chosen == &teammate) << seed;
    }
    healer.SetPrimaryTarget(&teammate);
    AttemptAttack(healer);
    ASSERT_EQ(healer.fighter_state, state::attacking);
    EXPECT_EQ(healer.fighter_3d->move, healer.Record()->GetMoveById(1));
    EXPECT_FALSE(teammate.has_attack_advantage);
    FinishAttack();
    EXPECT_EQ(healer.brain_n_attacks, 0);
    EXPECT_EQ(healer.primary_target.get(), nullptr);

    // Four moves on enemies: the fighter never turns to itself or a teammate.
    SimulatorFighter& brute = Place(1, 1, 2, {MoveOn("ENM"), MoveOn("ENA"), MoveOn("EVR"), MoveOn("ENM")});
    Hold(brute);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        engine::Random::InitState(seed);
        brute.SetPrimaryTarget(nullptr);
        brute.brain_n_attacks = 2;
        brute.ticks_til_check_chunk = 1;
        Step();
        EXPECT_EQ(brute.primary_target.get(), &enemy) << seed;
    }
}

TEST_F(SimulatorFighterTest, ACreatureWithoutAnAttackMoveNeverSeeksEnemies) {
    SimulatorFighter& shy = Place(1, 1, 1, {MoveOn("SLF")});
    SimulatorFighter& unarmed = Place(1, 1, 2, {});  // no move at all: nothing is ever chosen
    SimulatorFighter& enemy = Place(2, 2, 1, {MoveOn("ENM")});
    Hold(enemy);
    EXPECT_TRUE(unarmed.Record()->self_moves.empty() && unarmed.Record()->attack_moves.empty());
    for (int i = 0; i < 600; ++i) {
        Step();
        for (SimulatorFighter* fighter : {&shy, &unarmed}) {
            const SimulatorFighter* target = fighter->primary_target.get();
            ASSERT_TRUE(target == nullptr || target->team_id == 1) << i;
        }
    }
    EXPECT_NE(enemy.fighter_state, state::being_attacked);
}

TEST_F(SimulatorTest, TheLaunchedCrowdWandersAndFightsOnItsOwn) {
    Launch();
    std::set<int> states;
    for (int i = 0; i < 1500; ++i) {
        Step();
        for (SimulatorFighter* fighter : Fighters()) states.insert(static_cast<int>(fighter->fighter_state));
    }
    EXPECT_TRUE(states.count(static_cast<int>(state::attacking)));
    EXPECT_TRUE(states.count(static_cast<int>(state::being_attacked)));
    EXPECT_FALSE(states.count(static_cast<int>(state::DYING)));  // nothing dies in the prototype
}

}  // namespace
}  // namespace zorbel::testing
