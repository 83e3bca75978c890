#pragma once
// Battles entered the way the arena enters them: the match record filled,
// then BeginBotBattle or BeginBattleGeneric, on the shipped game and its
// windows. A scripted player taps its way through its turns.
#include "battle/Ally.h"
#include "battle/BattleController.h"
#include "battle/rules/SessionRandom.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zorbel::testing {

// One creature of a test team; every skill 100 unless set.
struct Fighter {
    std::string name;
    std::array<std::string, 4> moves;
    int32_t level = 5;
    int32_t vitality = 100, attack = 100, defense = 100, accuracy = 100, dodge = 100, luck = 100;
};

// A move of one applicator with every presentation key; `attack` names its attack clip.
std::string PlainMove(const std::string& name, const std::string& apply, const std::string& effect_tags,
                      const std::string& attack = "AttackQuickBash");
AnimalImageStatsPair MakeCreature(const Fighter& fighter);
// The arena's match record of the calling thread's World; the opponent's levels are their fighters' levels.
void FillMatchRecord(const std::array<Fighter, 3>& mine, const std::array<Fighter, 3>& theirs, bool you_go_first);

// The session random of a test: the given draws over and over, counted.
class CyclingRandom final : public RandomSource {
public:
    explicit CyclingRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    double NextDouble() override { return draws_[taken++ % draws_.size()]; }
    size_t taken = 0;

private:
    std::vector<double> draws_;
};

// Plays the local side: the first fighter that can act, the move `pick_move`
// chooses, and the first living target of the right side.
struct ScriptedPlayer {
    std::function<int32_t(BattleController&, Ally&)> pick_move = [](BattleController&, Ally&) { return 0; };
    // Acts once when the battle waits for a tap; true when it tapped.
    bool Act(BattleController& battle);
};

class BattleFlowTest : public ::testing::Test {
public:
    BattleController& battle() { return *BattleController::Instance; }
    Ally& Card(bool enemy, int slot) { return *(enemy ? battle().enemies : battle().allies)[slot]; }

protected:
    void SetUp() override;

    // Fills the match record; the opponent's levels are their fighters' levels.
    void FillRecord(const std::array<Fighter, 3>& mine, const std::array<Fighter, 3>& theirs, bool you_go_first);
    // Enters a battle against the generated opponent with a scripted session random.
    void EnterBotBattle(const std::array<Fighter, 3>& mine, const std::array<Fighter, 3>& theirs, bool you_go_first,
                        std::vector<double> draws = {0.5}, const std::string& name = "Bot");
    void Step(int frames = 1);
    // Steps (the player acting) until `done` holds; false after `max_seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double max_seconds, ScriptedPlayer* player = nullptr);
    bool RunToOutcome(ScriptedPlayer& player, double max_seconds = 600);
    std::vector<std::string> ScreenLines() const;

    GameWorld game;
    CyclingRandom* session = nullptr;
};

}  // namespace zorbel::testing
