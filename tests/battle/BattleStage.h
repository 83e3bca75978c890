#pragma once
// The shipped battle windows built as the arena's battle routine builds them,
// standing in for the battle flow: the shared services, the controller with
// the 3D stage and the sound throttle, the six fighter cards loaded with
// creatures, the two reference animation windows and the 3D stage.
#include "battle/Ally.h"
#include "battle/Battle3DController.h"
#include "battle/BattleController.h"
#include "battle/BattleSharedView.h"
#include "battle/TempAudioControl.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel::testing {

// A move hitting one opponent now, with every presentation key.
inline std::string BiteMove(const std::string& attack = "AttackQuickBash") {
    return "Name=Bite\nDescription=A bite.\nInitial_Apply=APL_NOW(Bite,ENM)\nApplicator0|AlphaSegment=None\n"
           "Applicator0|BetaSegment=" + attack + "\nApplicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\n"
           "Bite|Effect=EFF_DEC_HP(med)\nBite|ParticleSymbol=star\nBite|ParticleColor=blue\n"
           "Bite|ParticleEmissionStyle=EmitSpray\nBite|ParticleSound=smack";
}

inline AnimalImageStatsPair Creature(const std::string& name) {
    CreatureStats stats;
    stats.Set("Name", name);
    for (const char* skill : {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"}) stats.Set(skill, "100");
    for (const char* move : {"Move0", "Move1", "Move2", "Move3"}) stats.Set(move, BiteMove());
    return AnimalImageStatsPair(nullptr, stats, {}, -1);
}

class BattleStageTest : public ::testing::Test {
protected:
    void SetUp() override;

    engine::GameObject& Window(const char* name);
    Ally& Card(bool enemy, int slot) { return *(enemy ? battle->enemies : battle->allies)[slot]; }
    engine::GameObject& Figure(bool enemy, int slot) { return *Card(enemy, slot).model_3d_og; }
    void Step(int frames = 1);
    std::vector<std::string> log;

    GameWorld game;
    BattleSharedView* shared = nullptr;
    BattleController* battle = nullptr;
    Battle3DController* stage = nullptr;
    TempAudioControl* audio = nullptr;
};

}  // namespace zorbel::testing
