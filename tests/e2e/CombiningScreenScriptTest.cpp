// The combining screen through the real zorbel binary against the content
// host on loopback: from the menu to the fuse screen, picking by label.
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include "tests/support/ContentHostProcess.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using ::testing::HasSubstr;

using Outcome = zorbel::testing::ScriptOutcome;

class CombiningScreenScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};

    // A player of an earlier session on the roster of the two humans, cat and dog.
    void SetUp() override {
        ASSERT_TRUE(host.running());
        const std::string prefs = R"({"n_sessions": 3, "terms_accepted": 1, "age_gate": "is_adult",
            "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());
    }

    Outcome Run(const std::string& script) {
        return zorbel::testing::RunZorbelScript(folder.path(), script,
                                                {"--content", host.base_url(), "--timeout", "15"});
    }
};

TEST_F(CombiningScreenScript, FromTheMenuThroughTwoPicksToTheFuseScreen) {
    const Outcome run = Run(R"(expect "MAIN MENU"
tap "CREATE"
expect "PICK A DAD"
tap "CAT"
expect "NEXT >"
tap "NEXT >"
expect "PICK A MOM"
tap "DOG"
expect "NEXT >"
tap "NEXT >"
expect "GENERATING RESULT"
expect "cat + dog"
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // Both base videos came from the host and were kept.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cache" / "Cache" / "FullAnimals_Seperated" / "cat.mp4"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "cache" / "Cache" / "FullAnimals_Seperated" / "dog (version).txt"));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("expected")));
}

}  // namespace
