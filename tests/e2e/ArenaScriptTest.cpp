// A whole arena match through the real zorbel binary against the content host
// on loopback: four creatures made and saved, the arena entered with a new
// username, three fighters picked, a battle against a generated opponent
// played to its end by choosing moves and targets by label, the round-over
// screen, and the fighters' new levels on the saved screen after a restart.
//
// The run is repeatable (--seed, --start-time). The content is the sample
// content with its battle numbers changed so that the battle is short: the
// four pairs the player makes strike hard and never miss, every other pair
// (the opponents) strikes weakly and never dodges, and the made pairs count
// up only three stars. The opponent's creatures are drawn, so the script
// names them by their place: the enemy pick lists them first, left to right.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Outcome = zorbel::testing::ScriptOutcome;

// The dad pick offers the human man, the mom pick the human woman.
struct MadePair {
    const char* dad;  // as the roster grid labels them
    const char* mom;
    const char* folder;  // the pair's folder in the content tree
};
const MadePair kMade[] = {{"RABBIT", "TIGER", "rabbit/x tiger"},
                          {"ROBOT", "PENGUIN", "robot/x penguin"},
                          {"HUMAN MAN", "DOG", "dog/x human man"},
                          {"HUMAN MAN", "EAGLE", "human man/x eagle"}};

std::string SetStat(std::string text, const std::string& key, const std::string& value) {
    return std::regex_replace(text, std::regex("\\[" + key + "\\]\n[^\n]*"), "[" + key + "]\n" + value);
}

// The sample content, linked file by file, with each pair's shared stats rewritten.
void WriteContent(const fs::path& tree) {
    fs::copy(zorbel::testing::SampleContent(), tree, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    std::vector<fs::path> made;
    for (const MadePair& pair : kMade) made.push_back(tree / pair.folder);
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        const std::string name = entry.path().filename().string();
        if (name.find("(stats_SHARED_3).txt") == std::string::npos) continue;
        const bool mine = std::find(made.begin(), made.end(), entry.path().parent_path()) != made.end();
        std::string text = engine::ReadAllText(entry.path()).value();
        text = SetStat(text, "Dodge", "0");
        text = SetStat(text, "Attack", mine ? "1000" : "1");
        if (mine) text = SetStat(SetStat(text, "Accuracy", "1000"), "Stars", "3");
        // The atomic write replaces the link, never the sample content itself.
        ASSERT_TRUE(engine::WriteFileAtomic(entry.path(), text).ok());
    }
}

std::string MakeAndSaveFourCreatures() {
    std::string script = "expect \"MAIN MENU\"\ntap \"CREATE\"\n";
    for (const MadePair& pair : kMade) {
        // NEXT shows dimmed until the picked animal's video is in; the wait lets it settle.
        for (const char* animal : {pair.dad, pair.mom}) {
            script += std::string(animal == pair.dad ? "expect \"PICK A DAD\"\n" : "expect \"PICK A MOM\"\n") +
                      "tap \"" + animal + "\"\nexpect \"NEXT >\"\nwait 1.5\ntap \"NEXT >\"\n";
        }
        script += "expect \"CREATE MORE\"\ntap \"SAVE\"\nexpect \"Creature saved!\"\ntap \"OKAY\"\ntap \"CREATE MORE\"\n";
    }
    return script + "expect \"PICK A DAD\"\ntap \"BACK\"\n";
}

class ArenaScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;

    // A player of an earlier session who has answered the rating prompt, on the roster of people.
    void SetUp() override {
        const std::string prefs = R"({"n_sessions": 3, "got_2_sessions_token": 1, "terms_accepted": 1, "age_gate": "is_adult",
            "showed_review_screen": 1, "showed_review2_screen": 1,
            "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());
    }

    Outcome Run(const zorbel::testing::ContentHostProcess& host, const std::string& script) {
        return zorbel::testing::RunZorbelScript(folder.path(), script,
                                                {"--content", host.base_url(), "--timeout", "40", "--seed", "22",
                                                 "--start-time", "2026-06-01T10:00:00Z"});
    }
};

TEST_F(ArenaScript, FourCreaturesMadeThreeFightAWholeMatchAndKeepTheirLevels) {
    WriteContent(folder.path() / "content");
    zorbel::testing::ContentHostProcess host(folder.path() / "content");
    ASSERT_TRUE(host.running());

    const Outcome match = Run(host, MakeAndSaveFourCreatures() + R"(expect "MAIN MENU"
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
tap 1
expect "Pick one of your animals to go"
tap "Robguin"
expect "Pick a move for Robguin"
tap "Bite"
expect "Pick an enemy for Robguin to attack"
tap 2
expect "Pick one of your animals to go"
tap "Donman"
expect "Pick a move for Donman"
tap "Bite"
expect "Pick an enemy for Donman to attack"
tap 3
expect " XP"
expect "NEW MATCH"
expect "CHANGE FIGHTERS"
tap "BACK TO MENU"
expect "MAIN MENU"
quit
)");
    ASSERT_EQ(match.exit_code, 0) << match.out << match.err;

    // A new start of the game finds the fighters a level up; the creature left out shows no level (still 1).
    const Outcome later = Run(host, R"(expect "MAIN MENU"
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
