// The main menu and its screens through the real zorbel binary, the shipped
// assets and the content host on loopback, as a player meets them.
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Outcome = zorbel::testing::ScriptOutcome;

// Each test gets a new fixture, and with it an empty data folder and its own content host, so
// settings stored by one test cannot reach another.
class MainMenuScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};

    // A player of an earlier session, past the first-run screens.
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no script is started
        // without a host or stored preferences.
        ASSERT_TRUE(host.running());
        const nlohmann::json prefs = {
            {"n_sessions", 3}, {"got_2_sessions_token", 1}, {"terms_accepted", 1}, {"age_gate", "is_adult"}};
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs.dump()).ok());
    }

    Outcome Run(const std::string& script) {
        return zorbel::testing::RunZorbelScript(folder.path(), script,
                                                {"--content", host.base_url(), "--timeout", "15", "--seed", "7"});
    }

    // Call after Run has returned, when the game has exited and its file is final. An unreadable
    // file gives a discarded value instead of throwing here; value() on it then throws in the
    // test.
    nlohmann::json StoredPrefs() {
        std::ifstream in(folder.path() / "data" / "prefs.json");
        return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    }
};

// After FRANÇAIS is confirmed the labels themselves change, so the rest of the script has to find
// its buttons by their French text.
TEST_F(MainMenuScript, TheSettingsSwitchesAndTheLanguageChangeFromTheSettings) {
    const Outcome run = Run(R"(expect "MAIN MENU"
tap "SETTINGS"
expect "Music: ENABLED"
tap "Music: ENABLED"
expect "Music: DISABLED"
tap "SFX: ENABLED"
expect "SFX: DISABLED"
tap "Show Error Log: OFF"
expect "Show Error Log: ON"
tap "Language: ENGLISH"
tap "FRANÇAIS"
tap "OKAY"
expect "MENU PRINCIPAL"
tap "RÉGLAGES"
expect "Musique: NON"
expect "Langue: FRANÇAIS"
tap "OK"
tap "PLUS"
expect "AUTRES APPLIS DU CRÉATEUR"
tap "RETOUR AU MENU"
expect "MENU PRINCIPAL"
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));
    const nlohmann::json prefs = StoredPrefs();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(prefs.value("music_disabled", -1), 1);
    EXPECT_EQ(prefs.value("sfx_disabled", -1), 1);
    EXPECT_EQ(prefs.value("show_error_log", -1), 1);
    EXPECT_EQ(prefs.value("lang", ""), "french");
}

// The player has no saved creatures, so ARENA refuses before asking for a name. UNLOCKS asks again
// after the name with | was refused, which shows that a refused name does not count as set. The
// 2.5 second wait gives the username check time to finish before the script leaves the screen.
TEST_F(MainMenuScript, ScreensThatNeedANameAskForOneAndEveryScreenLeadsBack) {
    const Outcome run = Run(R"(expect "MAIN MENU"
tap "ARENA"
expect "You need to save at least 3 creatures"
tap "OKAY"
tap "UNLOCKS"
expect "Create a username"
type "Zo|rbel"
tap "CONTINUE"
expect "cannot contain the character |"
tap "OKAY"
tap "BACK TO MENU"
expect "MAIN MENU"
tap "UNLOCKS"
expect "Create a username"
type "Zorbella"
tap "CONTINUE"
expect "Checking Username"
wait 2.5
tap "BACK TO MENU"
expect "MAIN MENU"
tap "JOURNAL"
expect "BACK TO MENU"
tap "BACK TO MENU"
expect "MAIN MENU"
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));
    EXPECT_EQ(StoredPrefs().value("username", ""), "Zorbella");
}

}  // namespace
