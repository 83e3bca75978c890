// The terminal front end as a player meets it, through the real zorbel
// binary, the shipped assets and the content host on loopback: a list that
// scrolls, a screen printed once it has settled, marked buttons, a popup
// block with the taps under it refused, the log file, repeatable runs and a
// flood of input.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Outcome = zorbel::testing::ScriptOutcome;

// The screens of a run's output, in order.
std::vector<std::string> Screens(const std::string& out) {
    std::vector<std::string> screens;
    const std::string mark = "--- screen ---\n";
    for (size_t at = out.find(mark); at != std::string::npos;) {
        const size_t next = out.find(mark, at + mark.size());
        screens.push_back(out.substr(at + mark.size(), next == std::string::npos ? std::string::npos : next - at - mark.size()));
        at = next;
    }
    return screens;
}

// A player of an earlier session, past the first-run screens.
void WritePlayer(const std::filesystem::path& folder, const std::string& roster, const std::string& expiry) {
    const nlohmann::json prefs = {{"n_sessions", 3},        {"got_2_sessions_token", 1}, {"terms_accepted", 1},
                                  {"age_gate", "is_adult"}, {"prev_roster", roster},       {"prev_roster_expiry", expiry}};
    ASSERT_TRUE(engine::CreateDirectories(folder / "data").ok());
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "data" / "prefs.json", prefs.dump()).ok());
}

class TerminalScript : public ::testing::Test {
protected:
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};

    Outcome Run(const std::filesystem::path& folder, const std::string& script, std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--content", host.base_url(), "--timeout", "15"});
        return zorbel::testing::RunZorbelScript(folder, script, options);
    }
};

TEST_F(TerminalScript, ScrollingReachesTheLastAnimalAndItsLockedPopupStopsTapsUnderIt) {
    ASSERT_TRUE(host.running());
    engine::testing::TempFolder folder;
    WritePlayer(folder.path(), "people.txt", "12/31/2099 11:00:00 PM");
    const Outcome run = Run(folder.path(), R"script(expect "MAIN MENU"
tap "CREATE"
expect "PICK A DAD"
scroll down 2
expect "ALPACA"
tap "ALPACA"
expect "NEXT > (dimmed)"
tap "NEXT >"
expect "LOCKED"
tap "NEXT >"
)script",
                            {"--seed", "3"});
    // The last tap is under the popup: refused, and the script stops there.
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("\"NEXT >\" is under the popup: answer the popup first"));
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));

    const std::vector<std::string> screens = Screens(run.out);
    std::vector<std::string> picks;
    for (const std::string& screen : screens) {
        if (screen.find("PICK A DAD") != std::string::npos) picks.push_back(screen);
    }
    // Printed once as the grid jumps in and once after the drag, never between.
    ASSERT_EQ(picks.size(), 2u) << run.out;
    EXPECT_THAT(picks[0], Not(HasSubstr("ALPACA")));
    EXPECT_THAT(picks[0], HasSubstr("CAT\n"));  // on the roster: neither locked nor dimmed
    EXPECT_THAT(picks[1], HasSubstr("] ALPACA (locked"));
    // The popup's own lines come first, framed; the screen under it follows.
    const std::string& last = screens.back();
    ASSERT_TRUE(last.starts_with("/-- popup")) << last;
    const std::string block = last.substr(0, last.find("\\---"));
    EXPECT_THAT(block, HasSubstr("LOCKED"));
    EXPECT_THAT(block, ::testing::ContainsRegex("\\| \\[[0-9]+\\] OKAY\n"));
    EXPECT_THAT(last.substr(block.size()), HasSubstr("NEXT > (dimmed)"));
}

TEST_F(TerminalScript, ASeedAndAStartTimeReplayARun) {
    ASSERT_TRUE(host.running());
    // The roster has run out: the next one is drawn at random.
    const std::string script = "expect \"MAIN MENU\"\ntap \"CREATE\"\nexpect \"PICK A DAD\"\nquit\n";
    const std::vector<std::string> options = {"--seed", "7", "--start-time", "2024-05-01T12:00:00Z"};
    engine::testing::TempFolder first, second;
    WritePlayer(first.path(), "people.txt", "1/1/2024 11:00:00 PM");
    WritePlayer(second.path(), "people.txt", "1/1/2024 11:00:00 PM");
    const Outcome one = Run(first.path(), script, options);
    const Outcome two = Run(second.path(), script, options);
    ASSERT_EQ(one.exit_code, 0) << one.out << one.err;
    ASSERT_EQ(two.exit_code, 0) << two.out << two.err;
    // The screens in between depend on how long the host takes; the grid does not.
    EXPECT_EQ(Screens(one.out).back(), Screens(two.out).back());
    const auto prefs = [](const engine::testing::TempFolder& folder) {
        return nlohmann::json::parse(*engine::ReadAllText(folder.path() / "data" / "prefs.json"));
    };
    EXPECT_EQ(prefs(first)["prev_roster"], prefs(second)["prev_roster"]);
    EXPECT_THAT(prefs(first)["prev_roster_expiry"].get<std::string>(), HasSubstr("5/1/2024 3:00:"));
}

// A flood of commands at the keyboard: the game goes on printing in bounded
// memory, and each quitting signal ends it at once, cleanly, with its settings saved.
TEST_F(TerminalScript, UnderYesScreenTheGameKeepsAnsweringAndASignalSavesAndEndsIt) {
    ASSERT_TRUE(host.running());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        engine::testing::TempFolder folder;
        WritePlayer(folder.path(), "people.txt", "12/31/2099 11:00:00 PM");
        zorbel::testing::ZorbelAtKeyboard game(folder.path(), {"yes", "screen"}, {"--content", host.base_url()});
        ASSERT_TRUE(game.running());
        ASSERT_TRUE(game.WaitForOut("MAIN MENU", std::chrono::seconds(30))) << game.Out().substr(0, 2000);
        if (signal == SIGTERM) {
            // Unbounded, the queue of unread lines grew by megabytes a second.
            const auto before = game.ResidentBytes();
            const size_t printed = game.Out().size();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const auto after = game.ResidentBytes();
            ASSERT_TRUE(before && after);
            EXPECT_LT(*after, *before + 8 * zorbel::testing::kMiB);
            EXPECT_GT(game.Out().size(), printed + 10000) << "the screens stopped coming";
        }
        game.Signal(signal);
        EXPECT_EQ(game.WaitForExit(std::chrono::milliseconds(1500)), 0);
        const auto prefs = nlohmann::json::parse(*engine::ReadAllText(folder.path() / "data" / "prefs.json"));
        EXPECT_EQ(prefs.value("n_sessions", 0), 4);
    }
}

TEST(TerminalLog, GoesToTheStateFolderAndToStderrOnlyWhenVerbose) {
    engine::testing::TempFolder folder;
    const std::vector<std::string> unknown_scene = {"--set", "start_scene=Nowhere"};
    const Outcome quiet = zorbel::testing::RunZorbelScript(folder.path(), "quit\n", unknown_scene);
    EXPECT_EQ(quiet.exit_code, 2);
    EXPECT_THAT(quiet.log, HasSubstr("[Error] Scene 'Nowhere' couldn't be loaded"));
    EXPECT_THAT(quiet.err, HasSubstr("zorbel: scene \"Nowhere\""));
    EXPECT_THAT(quiet.err, Not(HasSubstr("[Error]")));

    std::vector<std::string> verbose = unknown_scene;
    verbose.push_back("--verbose");
    EXPECT_THAT(zorbel::testing::RunZorbelScript(folder.path(), "quit\n", verbose).err,
                HasSubstr("[Error] Scene 'Nowhere' couldn't be loaded"));
}

}  // namespace
