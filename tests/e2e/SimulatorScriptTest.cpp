// The crowd battle prototype through the real zorbel binary: launched by its
// command-line entry, its counters and frame-rate text on the screen, the
// keys held for its camera.
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

TEST(SimulatorScript, LaunchesSevenAgainstSevenAndTakesTheKeys) {
    engine::testing::TempFolder folder;
    const auto run = zorbel::testing::RunZorbelScript(folder.path(), R"(expect "FPS"
key D 0.5
key w 0.25
expect "aurora + corn 7"
screen
quit
)", {"--launch", "simulator", "--seed", "5", "--timeout", "15"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // Each team's count reads with the team its picture shows.
    EXPECT_THAT(run.out, HasSubstr("aurora + corn 7\n"));
    EXPECT_THAT(run.out, HasSubstr("dragon + crow 7\n"));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("MAIN MENU\n7")));
}

TEST(SimulatorScript, RefusesAKeyItDoesNotHold) {
    engine::testing::TempFolder folder;
    const auto run = zorbel::testing::RunZorbelScript(folder.path(), "key Q\n", {"--launch", "simulator"});
    EXPECT_EQ(run.exit_code, 2) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("key takes W, A, S or D"));
}

}  // namespace
