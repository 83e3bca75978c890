/*
 * Starts a game and puts the crowd simulator inside it, so that tests can drive it frame by frame.
 * SetUp starts the game, Launch enters the simulator and fetches its logic object, and LaunchEmpty
 * strips that launch down to a bare floor on which Place puts scripted fighters. Place needs one
 * of the two launches first, because the records and the parent object it uses belong to world.
 */
#include "tests/prototype/SimulatorFixture.h"

#include "core/AnimalImageStatsPair.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "prototype/SimulatorControl.h"
#include "prototype/SimulatorFloorChunk.h"

namespace zorbel::testing {

std::string MoveOn(const std::string& target_code, const std::string& name) {
    return "Name=" + name + "\nDescription=A test move.\nInitial_Apply=APL_NOW(Hit," + target_code +
           ")\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=None\nApplicator0|AlphaSound=None\n"
           "Applicator0|CasterColorChange=None\nHit|Effect=EFF_DEC_HP(med)\nHit|ParticleSymbol=star\n"
           "Hit|ParticleColor=red\nHit|ParticleEmissionStyle=EmitOneLarge\nHit|ParticleSound=smack";
}

void SimulatorTest::SetUp() {
    ASSERT_TRUE(game.StartUp());
    // 0.02 s a frame makes 50 frames one second of game time, so Step(74) is 1.48 s.
    game.world().clock().SetFrameStep(0.02);
}

void SimulatorTest::Launch() {
    ASSERT_TRUE(SimulatorControl::Instance);
    SimulatorControl::Instance->DelayedGoToSimulatorScreen(0);
    Step();
    world = SimulatorLogic::Instance.get();
    ASSERT_NE(world, nullptr);
}

void SimulatorTest::LaunchEmpty() {
    Launch();
    for (SimulatorFighter* fighter : Fighters()) engine::Destroy(fighter->gameObject());
    for (auto& [key, chunk] : world->floor_chunks) chunk->fighters_within.clear();
    // With nobody remaining on either team TrySpawn refuses, so the step below does not refill the
    // floor.
    world->team_1_remains = world->team_2_remains = world->team_1_spawned = world->team_2_spawned = 0;
    Step();
}

SimulatorFighter& SimulatorTest::Place(int32_t team, int32_t x, int32_t z, const std::vector<std::string>& moves) {
    CreatureStats stats;
    for (const char* skill : {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"}) stats.Set(skill, "70");
    for (size_t i = 0; i < moves.size() && i < 4; ++i) stats.Set("Move" + std::to_string(i), moves[i]);
    // The first fighter is test0, filed under "test0 x test0", the same pair Init is given. Names
    // stay distinct while no earlier fighter is removed between two placements.
    const std::string name = "test" + std::to_string(Fighters().size());
    world->fighter_data[name + " x " + name] = SimulatorLogic::LoadFighterData(AnimalImageStatsPair(nullptr, stats, {}, -1));
    engine::GameObject& copy = engine::Instantiate(*world->simulator_fighter_template->root(), &world->gameObject());
    copy.SetActive(true);
    auto& fighter = *copy.GetComponent<SimulatorFighter>();
    fighter.Init(name, name, nullptr, team, x, z, "");
    return fighter;
}

std::vector<SimulatorFighter*> SimulatorTest::Fighters() const {
    return world ? world->gameObject().GetComponentsInChildren<SimulatorFighter>() : std::vector<SimulatorFighter*>{};
}

void SimulatorTest::Step(int frames) { game.world().Step(frames); }

}  // namespace zorbel::testing
