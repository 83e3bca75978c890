// Scripts run through the real zorbel binary on the engine's demo scene, on
// the real clock, with data and cache in a temporary folder.
#include "engine/io/Files.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Outcome = zorbel::testing::ScriptOutcome;

// Runs a script on the demo scene in a temporary folder made afresh for each test. Runs within one
// test share that folder, so what one leaves behind is there for the next.
class ZorbelScript : public ::testing::Test {
protected:
    Outcome RunScript(const std::string& script, std::vector<std::string> options = {}) {
        // The scene goes in front of the caller's options, so a test passes just what it adds,
        // such as a timeout.
        options.insert(options.begin(), {"--set", "start_scene=Demo"});
        return zorbel::testing::RunZorbelScript(folder_.path(), script, options);
    }

    engine::testing::TempFolder folder_;
};

TEST_F(ZorbelScript, APassingScriptTapsTypesAndExpects) {
    // Covers both ways to name a button: by its quoted label and by the number the screen prints
    // beside it. The third item is the text field, so "tap 3" has to come before "type", and the
    // typed name then shows between the angle brackets.
    const Outcome run = RunScript(R"(# the demo scene's buttons change its status line
expect "Tap a button"
tap "Say hello"
expect "Hello!"
tap 2
expect "Goodbye!"
tap 3
type "Ada"
expect "[3] <Ada>"
wait 0.1
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("[1] Say hello\n[2] Say goodbye\n"));
    EXPECT_THAT(run.out, HasSubstr("Goodbye!"));
    // "expected" is the word a failed expect writes to stderr, as the next test shows, so its
    // absence means that each expectation was met.
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));
}

TEST_F(ZorbelScript, AFailingExpectEndsTheRunWithTheScreenPrinted) {
    // The half-second timeout keeps the wait for the missing text short. The closing "tap 1"
    // stands after the failing line, where the script has already ended.
    const Outcome run = RunScript("tap \"Say hello\"\nexpect \"Hello!\"\nexpect \"Not on this screen\"\ntap 1\n",
                              {"--timeout", "0.5"});
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("expected \"Not on this screen\" on the screen"));
    // The screen as it stood when the expectation failed ends the output.
    EXPECT_TRUE(run.out.ends_with("Hello!\n[1] Say hello\n[2] Say goodbye\n[3] <Your name>\n")) << run.out;
}

TEST_F(ZorbelScript, BadScriptsAndTapsAreReported) {
    struct Case {
        const char* script;
        int exit_code;
        const char* message;
    };
    const Case cases[] = {
        {"screen\njump 3\n", 2, "line 2: unknown command: jump"},
        {"tap\n", 2, "line 1: tap takes a button number or a quoted label"},
        {"tap \"Say hello\n", 2, "line 1: expected a quoted text"},
        {"tap 9\n", 1, "no button 9 on the screen"},
        {"tap \"Fly\"\n", 1, "no button \"Fly\" on the screen"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunScript(c.script);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.script << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.script;
    }
}

TEST_F(ZorbelScript, ARunFailsOnAClipThePackLacksWhetherLoadedByKeyOrPlayedByName) {
    struct Case {
        const char* removed;  // a line of the scene, or a file of the pack
        const char* message;
    };
    const Case cases[] = {
        // The clip the main menu's buttons show with: the scene asks for its file.
        {"Animations/Menu Button New - show.clip.json",
         "the pack has no clip \"Assets/Animations/Menu Button New - show.clip.json\""},
        // The picture area's clip the main menu plays by name as it opens.
        {"\"asset\": \"Assets/Animations/Animal Graphics - Menu Appear.clip.json\"",
         "the pack has no clip \"Animal Graphics - Menu Appear\" on \"Animal Graphics\""},
    };
    for (const Case& c : cases) {
        const auto pack = folder_.path() / "assets";
        // The cases share the fixture's folder, so the pack damaged by the case before has to go
        // first. Otherwise the plain copy would stop at files that already exist.
        std::filesystem::remove_all(pack);
        std::filesystem::copy(ZORBEL_SOURCE_DIR "/assets", pack, std::filesystem::copy_options::recursive);
        const std::string removed = c.removed;
        // The prefix tells the two kinds of case apart: a path inside the pack is deleted as a
        // file, and anything else is text to cut out of the scene.
        if (removed.starts_with("Animations/")) {
            std::filesystem::remove(pack / removed);
        } else {
            // The scene's clip list without that entry ("{ <line> }," becomes nothing).
            const auto scene = pack / "Scenes" / "Game.scene.json";
            std::ifstream in(scene);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t at = text.find(removed);
            // Guards the erasing below: if the scene no longer holds this text, the test stops
            // here instead of running on an undamaged pack.
            ASSERT_NE(at, std::string::npos) << removed;
            // The nearest braces on either side of the match bound the entry, which works as long
            // as the entry has no braces nested inside it.
            const size_t open = text.rfind('{', at), close = text.find('}', at);
            text.erase(open, close + 1 - open);
            // The comma after the entry goes too, or the list would hold two in a row: "{a}, {b},
            // {c}" without b is first "{a}, , {c}" and then "{a},  {c}".
            const size_t comma = text.find_first_not_of(" \n", open);
            if (text[comma] == ',') text.erase(comma, 1);
            // The unnamed stream closes at the end of this statement, so the whole scene is on
            // disk before the game starts.
            std::ofstream(scene) << text;
        }
        ASSERT_TRUE(engine::CreateDirectories(folder_.path() / "data").ok());
        // Written again for each case, so that every run starts from the same player whatever the
        // run before saved.
        ASSERT_TRUE(engine::WriteFileAtomic(folder_.path() / "data" / "prefs.json", zorbel::testing::kReturningPlayerPrefs).ok());
        // Calls the helper directly because RunScript would start the demo scene, and these clips
        // belong to the main menu.
        const Outcome run = zorbel::testing::RunZorbelScript(folder_.path(), "expect \"MAIN MENU\"\nwait 1\nquit\n",
                                                             {"--assets", pack.string()});
        EXPECT_EQ(run.exit_code, 1) << c.removed << "\n" << run.out << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.removed;
    }
}

TEST_F(ZorbelScript, TheDeviceLanguageComesFromTheLocaleUnlessThePlayerChoseOne) {
    struct Case {
        std::vector<std::string> environment;
        std::string stored;  // the player's choice in the language popup
        std::string shown;  // a text of the main menu, as the table writes it
    };
    // The rows pin the order of precedence: a stored choice beats the locale (Italian over fr_FR),
    // and LC_ALL beats LANG (Spanish over German). With neither set, the menu is in English.
    const Case cases[] = {
        {{}, "", "MAIN MENU"},
        {{"LANG=fr_FR.UTF-8"}, "", "MENU PRINCIPAL"},
        {{"LANG=de_DE.UTF-8", "LC_ALL=es_ES.UTF-8"}, "", "MENÚ PRINCIPAL"},
        {{"LANG=fr_FR.UTF-8"}, "italian", "MENU PRINCIPALE"},
        {{"LANG=vi_VN.UTF-8"}, "", "ĐẤU TRƯỜNG"},
        {{"LANG=hi_IN.UTF-8"}, "", "मुख्य मेन्यू"},
    };
    for (const Case& c : cases) {
        // A folder for each case rather than the fixture's, so that no language saved by one run
        // reaches the next.
        engine::testing::TempFolder folder;
        std::filesystem::create_directories(folder.path() / "data");
        // The flag follows the stored choice: "italian" is written with 1, and an empty choice
        // with 0, which leaves the language to the locale.
        std::ofstream(folder.path() / "data" / "prefs.json")
            << R"({"n_sessions": 3, "terms_accepted": 1, "age_gate": "is_adult", "lang": ")" << c.stored << R"(", "detect_language_initial2": )"
            << (c.stored.empty() ? 0 : 1) << "}";
        const Outcome run = zorbel::testing::RunZorbelScript(folder.path(), "expect \"" + c.shown + "\"\nquit\n", {},
                                                             c.environment);
        // The script's own expect does the checking: the exit code is 0 only if the translated
        // text came up.
        EXPECT_EQ(run.exit_code, 0) << ::testing::PrintToString(c.environment) << run.out << run.err;
    }
}

}  // namespace
