// The rating prompt as a player meets it, through the real zorbel binary and
// the content host on loopback: leaving the result of the fourth combination
// opens the feedback popup, whose stars close it a second after the choice.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

TEST(RatingPromptScript, LeavingTheFourthResultAsksForStars) {
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    engine::testing::TempFolder folder;
    // Three combinations made before, on the roster of the two humans, cat and dog.
    const std::string prefs = R"({"n_sessions": 3, "got_2_sessions_token": 1, "terms_accepted": 1, "age_gate": "is_adult",
        "total_breeds": 3,
        "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
    ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());
    // Each pick's base video comes from the host first: NEXT waits for its picture.
    const auto run = zorbel::testing::RunZorbelScript(folder.path(), R"(expect "MAIN MENU"
tap "CREATE"
expect "PICK A DAD"
tap "CAT"
wait 1
tap "NEXT >"
expect "PICK A MOM"
tap "DOG"
wait 1
tap "NEXT >"
expect "CREATE MORE"
tap "CREATE MORE"
expect "How much are you enjoying Zorbel?"
tap "5 STARS"
wait 1.5
expect "PICK A DAD"
quit
)", {"--content", host.base_url(), "--timeout", "45"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    std::ifstream stored(folder.path() / "data" / "prefs.json");
    const nlohmann::json saved = nlohmann::json::parse(stored, nullptr, false);
    EXPECT_EQ(saved.value("total_breeds", 0), 4);
    EXPECT_EQ(saved.value("showed_review_screen", 0), 1);
    EXPECT_EQ(saved.value("player_loves_game", 0), 1);
}

}  // namespace
