// The tokens through the real zorbel binary: the streak's Unlock Token on the
// ninth day in a row (the day set with --start-time), then a free re-roll of
// the roster on the combining screen.
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include "tests/support/ContentHostProcess.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using Outcome = zorbel::testing::ScriptOutcome;

TEST(TokensScript, TheNinthDayPaysAnUnlockTokenAndTheShuffleButtonRerollsTheRoster) {
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};
    ASSERT_TRUE(host.running());
    // A player on the eighth day in a row, who has made a creature before.
    const std::string prefs = R"({"n_sessions": 8, "got_2_sessions_token": 1, "terms_accepted": 1,
        "age_gate": "is_adult", "total_breeds": 1, "days_in_a_row": 7,
        "LastLoginDateKey": "2026-12-08T00:00:00.0000000Z",
        "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
    ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());

    const Outcome run = zorbel::testing::RunZorbelScript(folder.path(), R"(expect "UNLOCK TOKEN"
expect "You played for 8 days in a row! Congrats!"
tap "OKAY"
tap "CREATE"
expect "PICK A DAD"
tap "∞"
expect "PICK A DAD"
quit
)",
                                                         {"--content", host.base_url(), "--timeout", "15", "--start-time",
                                                          "2026-12-09T10:00:00Z"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const nlohmann::json stored = nlohmann::json::parse(*engine::ReadAllText(folder.path() / "data" / "prefs.json"));
    EXPECT_EQ(stored.value("reward_tokens", 0), 1);
    EXPECT_EQ(stored.value("got_8_day_token", 0), 1);
    EXPECT_EQ(stored.value("days_in_a_row", 0), 8);
    // The re-roll drew a new roster at once, with a new expiry; nothing was spent.
    EXPECT_NE(stored.value("prev_roster_expiry", ""), "12/31/2099 11:00:00 PM");
    EXPECT_EQ(stored.value("shuffle_tokens", 0), 2);  // the first-run grant, never spent
}

}  // namespace
