// A first game through the real zorbel binary, the shipped assets and the
// content host on loopback: Begin, three creatures combined and saved, a
// name made on the way to the arena, then the saved creatures found by a
// search, looked at and one of them deleted, and the search erased.
#include "engine/io/Files.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Picks the two animals and saves their creature; the base videos arrive while it waits.
std::string CombineAndSave(const std::string& dad, const std::string& mom) {
    return "expect \"PICK A DAD\"\ntap \"" + dad + "\"\nwait 2\ntap \"NEXT >\"\nexpect \"PICK A MOM\"\ntap \"" + mom +
           "\"\nwait 2\ntap \"NEXT >\"\nexpect \"CREATE MORE\"\ntap \"SAVE\"\nexpect \"Creature saved!\"\ntap \"OKAY\"\n";
}

TEST(SavedScreenScript, AFirstGameSavesThreeMakesANameAndFindsViewsAndDeletesOne) {
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    // The very first session, past the age gate, on the roster of the two humans, cat and dog.
    const std::string prefs = R"({"n_sessions": 0, "terms_accepted": 1, "age_gate": "is_adult",
        "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
    ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());

    const std::string script = "expect \"BEGIN\"\ntap \"BEGIN\"\n" + CombineAndSave("CAT", "DOG") +
                               "tap \"CREATE MORE\"\n" + CombineAndSave("DOG", "ROBOT") + "tap \"CREATE MORE\"\n" +
                               CombineAndSave("HUMAN MAN", "PANDA") + R"(tap "BACK TO MENU"
expect "MAIN MENU"
tap "ARENA"
expect "Create a username"
type "Zorbella"
tap "CONTINUE"
expect "Checking Username"
wait 2.5
tap "BACK TO MENU"
expect "MAIN MENU"
tap "SAVED"
expect "SAVED CREATURES"
expect "CAOG"
wait 2
type "robot"
expect "DOBOT"
wait 2
tap "DOBOT"
expect "dog + robot"
tap "VIEW DETAILS >"
expect "Special Ability"
tap "DELETE"
expect "Are you sure you want to delete"
tap "YES"
expect "You have not saved any creatures yet..."
erase
expect "CAOG"
expect "HUMANDA"
tap "BACK TO MENU"
expect "MAIN MENU"
tap "SAVED"
expect "HUMANDA"
wait 2
tap "BACK TO MENU"
expect "MAIN MENU"
quit
)";
    // Long enough for three results with their star count-ups.
    const auto run = zorbel::testing::RunZorbelScript(folder.path(), script,
                                                      {"--content", host.base_url(), "--timeout", "45", "--seed", "7"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));
    EXPECT_THAT(run.out, Not(HasSubstr("(cannot be read)")));
    // The search hid the other two; erasing its phrase back to "" shows them again.
    const size_t found_none = run.out.find("You have not saved any creatures yet...");
    ASSERT_NE(found_none, std::string::npos);
    const size_t shown_at = run.out.rfind("--- screen ---", found_none);
    const size_t next_print = run.out.find("--- screen ---", found_none);
    ASSERT_NE(next_print, std::string::npos) << run.out;
    const std::string filtered = run.out.substr(shown_at, next_print - shown_at);
    EXPECT_THAT(filtered, Not(HasSubstr("CAOG")));
    const std::string after = run.out.substr(next_print);
    EXPECT_THAT(after.substr(0, after.find("MAIN MENU")), AllOf(HasSubstr("CAOG"), HasSubstr("HUMANDA")));

    // Two creatures are left on disk, and the name is stored.
    const fs::path saved = folder.path() / "data" / "SavedAnimals";
    int records = 0;
    for (const auto& entry : fs::directory_iterator(saved)) records += entry.path().extension() == ".bytes";
    EXPECT_EQ(records, 2);
    const std::string stored = engine::ReadAllText(folder.path() / "data" / "prefs.json").value();
    EXPECT_EQ(nlohmann::json::parse(stored).value("username", ""), "Zorbella");
}

// A record the game cannot read shows as an empty creature; the terminal
// says so on its cell and on the buttons of its details, and DELETE still
// takes it away.
TEST(SavedScreenScript, ARecordThatCannotBeReadIsMarkedAndCanBeDeleted) {
    engine::testing::TempFolder folder;
    const fs::path data = folder.path() / "data";
    ASSERT_TRUE(engine::CreateDirectories(data / "SavedAnimals").ok());
    ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.json", zorbel::testing::kReturningPlayerPrefs).ok());
    ASSERT_TRUE(engine::WriteFileAtomic(data / "SavedAnimals" / "creature_0.bytes", "not a record").ok());
    const std::string script = R"script(expect "MAIN MENU"
tap "SAVED"
expect "#0 (cannot be read)"
tap "#0"
expect "VIEW DETAILS > (cannot be read)"
tap "VIEW DETAILS >"
expect "ARENA STATS (cannot be read)"
tap "DELETE"
expect "Are you sure you want to delete"
tap "YES"
expect "You have not saved any creatures yet..."
quit
)script";
    const auto run = zorbel::testing::RunZorbelScript(folder.path(), script, {"--seed", "7"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, Not(HasSubstr("DELETE (cannot be read)")));
    EXPECT_FALSE(engine::FileExists(data / "SavedAnimals" / "creature_0.bytes"));
}

}  // namespace
