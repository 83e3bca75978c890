// Two devices of a friends match run the rules on their own threads from the
// same seed: the session random, the battle values and the log sink are per
// thread, so both must reach the same state as a battle run alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/battle_kat/SeededBattle.h"

namespace zorbel {
namespace {

TEST(TwoDevices, SameSeedSameBattleOnConcurrentThreads) {
    const std::string alone = seeded_battle::PlaySeededBattle(424242);
    ASSERT_NE(alone.find("turn 39"), std::string::npos);
    EXPECT_NE(alone, seeded_battle::PlaySeededBattle(424243)) << "the seed decides the battle";

    std::string host;
    std::string guest;
    std::thread host_thread([&host] { host = seeded_battle::PlaySeededBattle(424242); });
    std::thread guest_thread([&guest] { guest = seeded_battle::PlaySeededBattle(424242); });
    host_thread.join();
    guest_thread.join();
    EXPECT_EQ(host, alone);
    EXPECT_EQ(guest, alone);
}

}  // namespace
}  // namespace zorbel
