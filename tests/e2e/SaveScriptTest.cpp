// Saving through the real zorbel binary against the content host on
// loopback: a creature combined and saved in the terminal is on disk once,
// zorbel-tool shows its index entry and record, and the next start keeps it
// in the store beside the next creature saved.
#include "engine/io/Files.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Outcome = zorbel::testing::ScriptOutcome;

// After the combination, the reveal, then SAVE twice (the second only shows the popup again).
constexpr const char* kSaveTwice = R"(expect "13 STARS"
expect "Special Ability: Quick Step"
expect "SAVE"
tap "SAVE"
expect "Creature saved! You can view your saved creatures in the Main Menu"
tap "OKAY"
tap "SAVE"
expect "Creature saved!"
tap "OKAY"
quit
)";

struct ToolRun {
    int exit_code = -1;
    std::string out;
};

ToolRun RunTool(const std::string& arguments) {
    const std::string command = std::string(ZORBEL_BINARY_DIR) + "/app/zorbel-tool " + arguments + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    run.exit_code = pclose(pipe);
    return run;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class SaveScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;

    void SetUp() override {
        ASSERT_TRUE(engine::CreateDirectories(Data()).ok());
        ASSERT_TRUE(
            engine::WriteFileAtomic(Data() / "prefs.json", std::string_view(zorbel::testing::kReturningPlayerPrefs)).ok());
    }

    fs::path Data() const { return folder.path() / "data"; }

    // From the menu: CREATE, cat and dog, and the two presses of SAVE.
    Outcome CombineAndSave(const zorbel::testing::ContentHostProcess& host) {
        const std::string script =
            std::string("expect \"MAIN MENU\"\ntap \"CREATE\"\n") + zorbel::testing::kCombineCatAndDog + kSaveTwice;
        return zorbel::testing::RunZorbelScript(folder.path(), script, {"--content", host.base_url(), "--timeout", "45"});
    }
};

TEST_F(SaveScript, ASavedCreatureIsOnDiskOnceAndStaysInTheStoreAfterARestart) {
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    const Outcome first = CombineAndSave(host);
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;

    EXPECT_TRUE(engine::FileExists(Data() / "SavedAnimals_Vid" / "creature_0.mp4"));
    EXPECT_FALSE(engine::FileExists(Data() / "SavedAnimals" / "creature_1.bytes")) << "the second press saved nothing";
    const ToolRun index = RunTool("index dump " + Quoted(Data() / "quick_facts2.txt"));
    EXPECT_EQ(index.exit_code, 0);
    EXPECT_NE(index.out.find(R"("id": 0,)"), std::string::npos) << index.out;
    EXPECT_NE(index.out.find(R"("stars": 13,)"), std::string::npos) << index.out;
    EXPECT_NE(index.out.find(R"("name": "Caog")"), std::string::npos) << index.out;
    const ToolRun record = RunTool("record dump " + Quoted(Data() / "SavedAnimals" / "creature_0.bytes"));
    EXPECT_EQ(record.exit_code, 0);
    EXPECT_NE(record.out.find(R"("Name": "Caog")"), std::string::npos) << record.out;
    EXPECT_NE(record.out.find(R"("animal_a": "cat")"), std::string::npos) << record.out;

    // The next start reads the store: its save takes the next id and keeps the first creature's entry.
    const Outcome second = CombineAndSave(host);
    ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
    const ToolRun both = RunTool("index dump " + Quoted(Data() / "quick_facts2.txt"));
    EXPECT_NE(both.out.find(R"("id": 0,)"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find(R"("id": 1,)"), std::string::npos) << both.out;
    EXPECT_TRUE(engine::FileExists(Data() / "SavedAnimals_Vid" / "creature_1.mp4"));
}

}  // namespace
