#pragma once
// The shipped game started, then the crowd prototype launched as its entry
// launches it, one fixed step a frame. A scripted world keeps the launch's
// floor but replaces its crowd with fighters a test places itself.
#include "prototype/SimulatorFighter.h"
#include "prototype/SimulatorLogic.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorbel::testing {

// A move text on one target code ("ENM", "SLF", "ALI"), with an attack clip
// that lands its effect at once.
std::string MoveOn(const std::string& target_code, const std::string& name = "Poke");

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Through the entry, as the terminal's --launch simulator calls it.
    void Launch();
    // The launch with no fighters: both teams empty, every chunk empty.
    void LaunchEmpty();
    // A fighter of `team` at (x, 0, z) whose creature's four moves are `moves`.
    SimulatorFighter& Place(int32_t team, int32_t x, int32_t z, const std::vector<std::string>& moves);
    std::vector<SimulatorFighter*> Fighters() const;

    void Step(int frames = 1);

    GameWorld game;
    SimulatorLogic* world = nullptr;
};

}  // namespace zorbel::testing
