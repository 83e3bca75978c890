// The combination's result through the real zorbel binary against the content
// host on loopback: the creature's name, star count and rarity on the screen,
// another combination after Create More, and a damaged result that ends in a
// notice instead of a fuse screen that waits for ever.
#include "engine/io/Files.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using Outcome = zorbel::testing::ScriptOutcome;
using ::testing::HasSubstr;

using zorbel::testing::kCombineCatAndDog;

class ResultScreenScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;

    // A player of an earlier session on the roster of the two humans, cat and dog.
    void SetUp() override {
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json",
                                            std::string_view(zorbel::testing::kReturningPlayerPrefs)).ok());
    }

    Outcome Run(const zorbel::testing::ContentHostProcess& host, const std::string& script) {
        // Long enough for the 4 s wait and the count-up of the most stars a result may have (about 33 s).
        return zorbel::testing::RunZorbelScript(folder.path(), script,
                                                {"--content", host.base_url(), "--timeout", "45"});
    }
};

TEST_F(ResultScreenScript, ACreatureIsNamedCountedAndRatedThenAnotherOneIsMade) {
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    const Outcome run = Run(host, std::string("expect \"MAIN MENU\"\ntap \"CREATE\"\n") + kCombineCatAndDog + R"script(expect "GENERATING RESULT"
expect "CAOG"
expect "13 STARS"
expect "ZETA SUPREME (13)"
expect "CREATE MORE"
tap "CREATE MORE"
)script" + kCombineCatAndDog + R"script(expect "13 STARS"
quit
)script");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

TEST_F(ResultScreenScript, AResultWhosePictureFailsItsSeedLeadsBackToTheDadPick) {
    // A copy of the two animals' content, with the picture's seed of cat x dog changed.
    const fs::path tree = folder.path() / "content";
    for (const char* part : {"cat", "dog", "_LISTS"}) {
        fs::create_directories(tree / part);
        fs::copy(zorbel::testing::SampleContent() / part, tree / part, fs::copy_options::recursive);
    }
    const fs::path shared = tree / "cat/x dog/cat x dog (stats_SHARED_3).txt";
    const std::string text = engine::ReadAllText(shared).value();
    const std::string damaged = std::regex_replace(text, std::regex(R"(\[seeds\]\nzl3,[0-9A-F]{4},)"), "[seeds]\nzl3,0000,");
    ASSERT_NE(damaged, text);
    ASSERT_TRUE(engine::WriteFileAtomic(shared, damaged).ok());

    zorbel::testing::ContentHostProcess host(tree);
    ASSERT_TRUE(host.running());
    const Outcome run = Run(host, std::string("expect \"MAIN MENU\"\ntap \"CREATE\"\n") + kCombineCatAndDog +
                                      R"(expect "We could not make this creature right now. Please try again!"
tap "OKAY"
expect "PICK A DAD"
quit
)");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // The notice is a popup, framed though nothing readable lies under it.
    EXPECT_THAT(run.out, HasSubstr("/-- popup ----------------\n| ERROR\n| We could not make this creature right now."))
        << run.out;
}

}  // namespace
