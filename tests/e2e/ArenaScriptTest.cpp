// A whole arena match through the real zorbel binary against the content host
// on loopback: from a collection of four saved creatures, the arena entered
// with a new username, three fighters picked, a battle against a generated
// opponent played to its end by choosing moves and targets by label, the
// round-over screen, and the fighters' new levels on the saved screen after a
// restart.
//
// The run repeats byte for byte (--seed, --start-time, the fast clock): it is
// played twice and both prints compared. The four saved creatures strike hard
// and never miss; the content is the sample content with its battle numbers
// changed so that every pair (the opponents) strikes weakly and never dodges.
// The opponent's creatures are drawn, so the script names them by their
// place: each fighter is a line, the player's three first, so the first
// opponent still standing is [4] (a fallen one is not numbered).
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/SavedCreatures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Outcome = zorbel::testing::ScriptOutcome;

std::string SetStat(std::string text, const std::string& key, const std::string& value) {
    return std::regex_replace(text, std::regex("\\[" + key + "\\]\n[^\n]*"), "[" + key + "]\n" + value);
}

// The sample content, linked file by file, with every pair's shared stats weakened.
void WriteContent(const fs::path& tree) {
    fs::copy(zorbel::testing::SampleContent(), tree, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (entry.path().filename().string().find("(stats_SHARED_3).txt") == std::string::npos) continue;
        const std::string text = engine::ReadAllText(entry.path()).value();
        // The atomic write replaces the link, never the sample content itself.
        ASSERT_TRUE(engine::WriteFileAtomic(entry.path(), SetStat(SetStat(text, "Dodge", "0"), "Attack", "1")).ok());
    }
}

// Saved earlier: they strike hard and never miss.
std::vector<zorbel::testing::SavedCreature> Fighters() {
    const std::map<std::string, std::string> strong = {{"Attack", "1000"}, {"Accuracy", "1000"}, {"Dodge", "0"}};
    return {{"Rabger", "rabbit", "tiger", 3, 1, strong},
            {"Robguin", "robot", "penguin", 3, 1, strong},
            {"Donman", "human man", "dog", 3, 1, strong},
            {"Humagle", "human man", "eagle", 3, 1, strong}};
}

constexpr const char* kMatch = R"(expect "MAIN MENU"
tap "ARENA"
expect "Create a username"
type "Tessa"
tap "CONTINUE"
expect "Rank: Rookie"
tap "QUICK MATCH"
expect "PICK 3 FIGHTERS"
tap "RABGER"
wait 1
tap "ADD FIGHTER"
expect "PICK 2 MORE FIGHTERS"
tap "ROBGUIN"
wait 1
tap "ADD FIGHTER"
expect "PICK 1 MORE FIGHTER"
tap "DONMAN"
wait 1
tap "ADD FIGHTER"
expect "PRESS \"START\""
tap "HUMAGLE"
wait 1
tap "START!"
expect "MATCH"
expect "Pick one of your animals to go"
tap "Rabger"
expect "Pick a move for Rabger"
tap "Bite"
expect "Pick an enemy for Rabger to attack"
tap 4
expect "Pick one of your animals to go"
tap "Robguin"
expect "Pick a move for Robguin"
tap "Bite"
expect "Pick an enemy for Robguin to attack"
tap 4
expect "Pick one of your animals to go"
tap "Donman"
expect "Pick a move for Donman"
tap "Bite"
expect "Pick an enemy for Donman to attack"
tap 4
expect " XP"
expect "NEW MATCH"
expect "CHANGE FIGHTERS"
tap "BACK TO MENU"
expect "MAIN MENU"
quit
)";

class ArenaScript : public ::testing::Test {
protected:
    // A player of an earlier session who has answered the rating prompt, on the
    // roster of people, with the four fighters saved.
    static void WritePlayer(const fs::path& data) {
        const std::string prefs = R"({"n_sessions": 3, "got_2_sessions_token": 1, "terms_accepted": 1, "age_gate": "is_adult",
            "showed_review_screen": 1, "showed_review2_screen": 1,
            "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
        ASSERT_TRUE(engine::CreateDirectories(data).ok());
        ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.json", prefs).ok());
        ASSERT_TRUE(zorbel::testing::WriteSavedCreatures(data, Fighters()));
    }

    static Outcome Run(const fs::path& folder, const zorbel::testing::ContentHostProcess& host, const std::string& script) {
        return zorbel::testing::RunZorbelScript(folder, script,
                                                {"--content", host.base_url(), "--timeout", "40", "--seed", "22",
                                                 "--start-time", "2026-06-01T10:00:00Z"});
    }
};

TEST_F(ArenaScript, ThreeSavedCreaturesFightAWholeMatchThatRepeatsAndKeepTheirLevels) {
    engine::testing::TempFolder content, first, second;
    WriteContent(content.path());
    zorbel::testing::ContentHostProcess host(content.path());
    ASSERT_TRUE(host.running());
    WritePlayer(first.path() / "data");
    WritePlayer(second.path() / "data");

    const Outcome match = Run(first.path(), host, kMatch);
    ASSERT_EQ(match.exit_code, 0) << match.out << match.err;
    // The arena's front reads the level once: its badge's digit repeats it.
    EXPECT_THAT(match.out, ::testing::HasSubstr("\nTessa\nLevel 1\nRank: Rookie\n"));
    // In the match each player's level reads on its name's line.
    EXPECT_THAT(match.out, ::testing::HasSubstr("\nTessa Lvl 1\n"));
    // The fighter pick marks the cell last tapped and those already added.
    EXPECT_TRUE(std::regex_search(match.out, std::regex(R"(\] Lvl 1 RABGER 3★ \(picked\)\n\[\d+\] Lvl 1 ROBGUIN 3★ \(chosen\)\n)")))
        << match.out;
    // Each fighter is one line, the player's first, HP over its maximum; a
    // fallen one is marked and takes no number.
    EXPECT_TRUE(std::regex_search(match.out, std::regex(R"(\[1\] Rabger Lvl \d+ HP (\d+)/\1\n\[2\] Robguin Lvl \d+ HP (\d+)/\2\n)"
                                                        R"(\[3\] Donman Lvl \d+ HP (\d+)/\3\n)")))
        << match.out;
    EXPECT_TRUE(std::regex_search(match.out, std::regex(R"(\n\w+ Lvl \d+ HP 0[^\n]* \(dead\)\n)"))) << match.out;
    // The round-over's backdrop hides the battle: its screen lists no fighter's HP.
    const size_t round_over = match.out.rfind("NEW MATCH");
    ASSERT_NE(round_over, std::string::npos);
    const size_t from = match.out.rfind("--- screen ---", round_over);
    const std::string screen = match.out.substr(from, match.out.find("--- screen ---", round_over) - from);
    EXPECT_EQ(screen.find(" HP "), std::string::npos) << screen;
    // The same commands on the same seed, start time and content print the same, byte for byte.
    const Outcome again = Run(second.path(), host, kMatch);
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.out, match.out);
    EXPECT_EQ(again.err, match.err);

    // A new start of the game finds the fighters a level up; the creature left out shows no level (still 1).
    const Outcome later = Run(first.path(), host, R"(expect "MAIN MENU"
tap "SAVED"
expect "Lvl 2 RABGER"
expect "Lvl 2 ROBGUIN"
expect "Lvl 2 DONMAN"
expect "HUMAGLE 3★"
quit
)");
    EXPECT_EQ(later.exit_code, 0) << later.out << later.err;
}

}  // namespace
