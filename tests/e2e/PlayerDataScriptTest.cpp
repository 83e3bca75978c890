// The player's data under faults, through the real zorbel binary and the
// shipped assets: a setting killed right after its press.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using zorbel::testing::ScriptOutcome;

// A player of an earlier session, past the first-run screens, with progress to lose.
const nlohmann::json kPlayer = {{"n_sessions", 3},       {"got_2_sessions_token", 1}, {"terms_accepted", 1},
                                {"age_gate", "is_adult"}, {"username", "Zorbella"},   {"reward_tokens", 4}};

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
        const std::string script = std::string("expect \"MAIN MENU\"\n") + c.presses + "expect \"never shown\"\n";
        const ScriptOutcome run =
            zorbel::testing::RunZorbelScriptUntilKilled(folder.path(), script, c.kill_at, Options());
        ASSERT_EQ(run.exit_code, zorbel::testing::kKilled) << run.out << run.err;
        const nlohmann::json prefs = StoredPrefs();
        EXPECT_EQ(prefs.value(c.key, nlohmann::json()), c.stored) << prefs.dump();
        EXPECT_EQ(prefs.value("username", ""), "Zorbella");
    }
}

}  // namespace
