// The player's data under faults, through the real zorbel binary and the
// shipped assets: a setting killed right after its press, a prefs file cut
// short, and a data folder that cannot be written or a disk that is full.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using zorbel::testing::ScriptOutcome;

// A player of an earlier session, past the first-run screens, with progress to lose.
const nlohmann::json kPlayer = {{"n_sessions", 3},       {"got_2_sessions_token", 1}, {"terms_accepted", 1},
                                {"age_gate", "is_adult"}, {"username", "Zorbella"},   {"reward_tokens", 4}};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class PlayerDataScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};
    fs::path data = folder.path() / "data";

    void SetUp() override {
        ASSERT_TRUE(host.running());
        ASSERT_TRUE(engine::CreateDirectories(data));
        ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.json", kPlayer.dump()));
    }

    std::vector<std::string> Options() const {
        return {"--content", host.base_url(), "--timeout", "15", "--seed", "7"};
    }
    ScriptOutcome Run(const std::string& script, const std::vector<std::string>& launcher = {}) {
        return zorbel::testing::RunZorbelScript(folder.path(), script, Options(), {}, launcher);
    }

    nlohmann::json StoredPrefs() const {
        std::ifstream in(data / "prefs.json");
        return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    }
};

// Each switch is on disk the moment the screen shows it changed: the kill
// comes as soon as that screen is printed, so a save left for the quit is lost.
struct KilledPress {
    const char* name;
    const char* presses;  // from the main menu
    const char* kill_at;  // printed only once the press has landed
    const char* key;
    nlohmann::json stored;
};

TEST_F(PlayerDataScript, EverySettingIsKeptThroughAKillRightAfterItsPress) {
    const KilledPress cases[] = {
        {"music", "tap \"SETTINGS\"\ntap \"Music: ENABLED\"\n", "Music: DISABLED", "music_disabled", 1},
        {"sounds", "tap \"SETTINGS\"\ntap \"SFX: ENABLED\"\n", "SFX: DISABLED", "sfx_disabled", 1},
        {"error log", "tap \"SETTINGS\"\ntap \"Show Error Log: OFF\"\n", "Show Error Log: ON", "show_error_log", 1},
        {"language", "tap \"SETTINGS\"\ntap \"Language: ENGLISH\"\ntap \"FRANÇAIS\"\n", "MENU PRINCIPAL", "lang",
         "french"},
        // The order shows nowhere on an empty saved view: the help, printed
        // once the tap has landed, is the sign.
        {"sort order", "tap \"SAVED\"\nexpect \"SAVED CREATURES\"\ntap \"Sort\"\ntap \"OLDEST\"\nhelp\n",
         "tap the button numbered N", "sort_by", "oldest"},
    };
    for (const KilledPress& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.json", kPlayer.dump()));
        // On the fast clock the script's timeout of game time passes in a
        // fraction of a real second, which a loaded machine may spend before
        // the kill lands: a day's wait first (the longest) leaves it seconds.
        const std::string script =
            std::string("expect \"MAIN MENU\"\n") + c.presses + "wait 86400\nexpect \"never shown\"\n";
        const ScriptOutcome run =
            zorbel::testing::RunZorbelScriptUntilKilled(folder.path(), script, c.kill_at, Options());
        ASSERT_EQ(run.exit_code, zorbel::testing::kKilled) << run.out << run.err;
        const nlohmann::json prefs = StoredPrefs();
        EXPECT_EQ(prefs.value(c.key, nlohmann::json()), c.stored) << prefs.dump();
        EXPECT_EQ(prefs.value("username", ""), "Zorbella");
    }
}

// prefs.json cut short, as a disk fault leaves it: the game starts from the
// copy it keeps beside it, or says it has none, once, naming the cause.
TEST_F(PlayerDataScript, AFileCutShortGoesBackToTheLastGoodCopyAndSaysSo) {
    const std::string whole = kPlayer.dump();
    struct Case {
        const char* name;
        bool copy;
        const char* said;
    };
    for (const Case c : {Case{"with a copy", true, "the game went back to its last good copy"},
                         Case{"without", false, "there was no good copy to go back to"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::DeleteDirectory(data));
        ASSERT_TRUE(engine::CreateDirectories(data));
        ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.json", whole.substr(0, whole.size() / 2)));
        if (c.copy) {
            ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.last-good.json", whole));
        }
        const ScriptOutcome run = Run("expect \"MAIN MENU\"\nquit\n");
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_EQ(Count(run.err, "zorbel: the saved progress could not be read (not valid JSON"), 1u) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.said));
        EXPECT_THAT(run.log, HasSubstr("could not be read (not valid JSON"));
        const nlohmann::json prefs = StoredPrefs();
        EXPECT_EQ(prefs.value("username", ""), c.copy ? "Zorbella" : "") << prefs.dump();
        EXPECT_EQ(prefs.value("n_sessions", 0), c.copy ? 4 : 1);
    }
    // A start from a whole file says nothing.
    const ScriptOutcome run = Run("expect \"MAIN MENU\"\nquit\n");
    EXPECT_THAT(run.err, Not(HasSubstr("zorbel:")));
}

// A data folder whose path runs through a file cannot be written, by root
// either, unlike one made read-only by its mode.
TEST_F(PlayerDataScript, ADataFolderThatCannotBeWrittenIsToldOnceWithItsCause) {
    ASSERT_TRUE(engine::DeleteDirectory(data));
    ASSERT_TRUE(engine::WriteFileAtomic(data, std::string_view("a file where the folder should be")));
    // The age gate's answer is the first save of a player's own.
    const ScriptOutcome run = Run("expect \"Are you at least\"\ntap \"YES\"\nexpect \"BEGIN\"\nquit\n");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "zorbel: progress is not being kept: the data folder cannot be written\n"), 1u) << run.err;
    EXPECT_EQ(Count(run.log, "Progress is not being kept: the data folder cannot be written"), 1u) << run.log;
}

// A real full disk: a small file system of its own, filled before the game
// starts. Making one needs a mount namespace, which not every machine grants.
TEST_F(PlayerDataScript, AFullDiskIsToldOnceWithItsCause) {
    const fs::path probe = folder.path() / "probe";
    ASSERT_TRUE(engine::CreateDirectories(probe));
    if (std::system(("unshare --mount -- mount -t tmpfs -o size=64k none '" + probe.string() + "' 2>/dev/null").c_str()) !=
        0) {
        GTEST_SKIP() << "no mount namespace here for a small file system";
    }
    // The player's file goes in with the file system; then it is filled.
    const std::string fill = "mount -t tmpfs -o size=256k none \"$0\" && cp \"$1\" \"$0\"/prefs.json && "
                             "(dd if=/dev/zero of=\"$0\"/filler bs=4k 2>/dev/null; true) && shift && exec \"$@\"";
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "player.json", kPlayer.dump()));
    const ScriptOutcome run = Run("expect \"MAIN MENU\"\ntap \"SETTINGS\"\ntap \"Music: ENABLED\"\nexpect \"Music: DISABLED\"\nquit\n",
                                  {"unshare", "--mount", "--", "sh", "-c", fill, data.string(),
                                   (folder.path() / "player.json").string()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(Count(run.err, "zorbel: progress is not being kept: the disk is full\n"), 1u) << run.err;
    EXPECT_EQ(Count(run.log, "Progress is not being kept: the disk is full"), 1u) << run.log;
}

}  // namespace
