// The combining screen through the real zorbel binary against the content
// host on loopback: from the menu to the fuse screen, picking by label.
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include "tests/e2e/ReturningPlayer.h"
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
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json",
                                            std::string_view(zorbel::testing::kReturningPlayerPrefs)).ok());
    }

    Outcome Run(const std::string& script) {
        return zorbel::testing::RunZorbelScript(folder.path(), script,
                                                {"--content", host.base_url(), "--timeout", "15"});
    }
};

TEST_F(CombiningScreenScript, FromTheMenuThroughTwoPicksToTheFuseScreen) {
    const Outcome run = Run(std::string("expect \"MAIN MENU\"\ntap \"CREATE\"\n") + zorbel::testing::kCombineCatAndDog +
                            R"(expect "GENERATING RESULT"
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
