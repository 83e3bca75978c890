// The recommendation through two real zorbel games at once, meeting over
// loopback: each opens it from the rewards screen, the joiner first taps its
// own row, the host's player says who recommended whom, both are paid one
// Unlock Token, and the one recommended to spends it on a special animal,
// which stays unlocked after a restart.
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include "tests/support/ContentHostProcess.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/RecommendationScripts.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using zorbel::testing::kOpenTheExchange;
using zorbel::testing::LoopbackAddress;
using zorbel::testing::ScriptOutcome;
using zorbel::testing::ScriptRun;

// A player of an earlier session with a name, who has never been paid for a recommendation.
std::string PlayerPrefs(const std::string& username) {
    return R"({"n_sessions": 3, "got_2_sessions_token": 1, "terms_accepted": 1, "age_gate": "is_adult",
        "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM", "username": ")" +
           username + R"("})";
}

// One device: its folder with its stored prefs, bound to a loopback address of
// its own and sending its presence to itself and to the other device.
struct Device {
    Device(const std::filesystem::path& root, const std::string& username, int host, int other_host)
        : folder(root / username), address(LoopbackAddress(host)), other(LoopbackAddress(other_host)) {
        EXPECT_TRUE(engine::CreateDirectories(folder / "data").ok());
        EXPECT_TRUE(engine::WriteFileAtomic(folder / "data" / "prefs.json", PlayerPrefs(username)).ok());
    }

    ScriptRun Run(const std::string& script, const std::string& content) const {
        return {folder, script,
                {"--content", content, "--timeout", "20", "--set", "lan_bind_address=" + address, "--set",
                 "lan_own_address=" + address, "--set", "lan_presence_targets=" + address + ":10663," + other + ":10663"}};
    }

    nlohmann::json Stored() const { return nlohmann::json::parse(*engine::ReadAllText(folder / "data" / "prefs.json")); }

    std::filesystem::path folder;
    std::string address;
    std::string other;
};

TEST(RecommendationScript, BothArePaidAndTheTokenUnlocksASpecialAnimalForGood) {
    engine::testing::TempFolder root;
    zorbel::testing::ContentHostProcess content{zorbel::testing::SampleContent()};
    ASSERT_TRUE(content.running());
    const Device alice(root.path(), "Alice", 2, 3);
    const Device bobby(root.path(), "Bobby", 3, 2);

    // Alice waits to be joined and chooses; Bobby tries his own row first, then joins her.
    const std::string alice_script = kOpenTheExchange + zorbel::testing::HostRecommends("Bobby") + R"script(expect "MAIN MENU"
tap "UNLOCKS"
expect "Recommend to a friend (dimmed)"
quit
)script";
    const std::string bobby_script = std::string(kOpenTheExchange) + R"script(expect "Bobby RECOMMENDATION"
tap "Bobby RECOMMENDATION"
expect "You cannot recommend the game to yourself!"
tap "OKAY"
)script" + zorbel::testing::JoinerIsRecommendedTo("Alice") + R"script(expect "MAIN MENU"
tap "UNLOCKS"
expect "Recommend to a friend (dimmed)"
tap "DRAGON"
expect "PERMANENT UNLOCK"
expect "Cost: 1"
expect "You Have: 1"
tap "UNLOCK"
expect "dragon is now permanently unlocked!"
tap "OKAY"
expect "Permanently Unlock DRAGON (dimmed)"
tap "DRAGON"
expect "You have already unlocked that!"
tap "OKAY"
wait 14
expect "Permanently Unlock DRAGON (dimmed)"
quit
)script";
    const std::vector<ScriptOutcome> runs = zorbel::testing::RunZorbelScriptsTogether(
        {alice.Run(alice_script, content.base_url()), bobby.Run(bobby_script, content.base_url())});
    ASSERT_EQ(runs.size(), 2u);
    for (const ScriptOutcome& run : runs) {
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        // Each side ended the exchange itself: the friend going quiet shows nothing.
        EXPECT_THAT(run.out, Not(HasSubstr("Other player left midway")));
        // The rewards screen counted the token the exchange paid.
        EXPECT_THAT(run.out, HasSubstr("\nYou Have: 1\n"));
    }

    const nlohmann::json by_alice = alice.Stored();
    EXPECT_EQ(by_alice.value("reward_tokens", -1), 1);
    EXPECT_EQ(by_alice.value("got_recommender_token", 0), 1);
    EXPECT_EQ(by_alice.value("player_I_recommended_i", ""), "Bobby");
    EXPECT_EQ(by_alice.value("n_players_I_have_recommended", 0), 1);
    EXPECT_EQ(by_alice.value("player_who_recommended_me", ""), "");
    const nlohmann::json by_bobby = bobby.Stored();
    EXPECT_EQ(by_bobby.value("reward_tokens", -1), 0);
    EXPECT_EQ(by_bobby.value("got_recommender_token", 0), 1);
    EXPECT_EQ(by_bobby.value("player_who_recommended_me", ""), "Alice");
    EXPECT_EQ(by_bobby.value("n_players_I_have_recommended", 0), 0);
    EXPECT_EQ(by_bobby.value("unlocked_dragon", 0), 1);

    // Bobby starts his game again: the dragon is still his, the source still paid.
    const ScriptOutcome again = zorbel::testing::RunZorbelScript(bobby.folder, R"script(expect "MAIN MENU"
tap "UNLOCKS"
expect "Permanently Unlock DRAGON (dimmed)"
expect "Recommend to a friend (dimmed)"
tap "Recommend to a friend"
expect "You have already unlocked that Unlock Token!"
tap "OKAY"
tap "BACK TO MENU"
expect "MAIN MENU"
quit
)script",
                                                                 {"--content", content.base_url(), "--timeout", "20"});
    EXPECT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_EQ(bobby.Stored().value("reward_tokens", -1), 0);
}

}  // namespace
