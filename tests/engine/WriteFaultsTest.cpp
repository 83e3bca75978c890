// A write into the data folder that fails is kept as the World's first fault,
// logged once, and described in words the player can act on.
#include "engine/io/WriteFaults.h"

#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace engine {
namespace {

using testing::WorldTest;

using WriteFaultsTest = WorldTest;

TEST_F(WriteFaultsTest, TheFirstFailedWriteInsideTheDataFolderIsKeptAndLoggedOnce) {
    EXPECT_FALSE(FirstWriteFault());
    // The cache is no progress; nor is a file elsewhere.
    ReportWriteFault(world.cacheFolder() / "video.mp4", ENOSPC);
    ReportWriteFault(world.dataFolder().parent_path() / "data-other" / "prefs.json", ENOSPC);
    EXPECT_FALSE(FirstWriteFault());

    // A data folder path that runs through a file: no one, root neither, can write there.
    const std::filesystem::path blocked = world.dataFolder() / "blocked";
    ASSERT_TRUE(WriteFileAtomic(blocked, std::string_view("a file")));
    EXPECT_FALSE(WriteFileAtomic(blocked / "journal" / "index.txt", std::string_view("x")));
    EXPECT_FALSE(CreateDirectories(blocked / "journal"));
    ReportWriteFault(world.dataFolder() / "prefs.json", ENOSPC);
    const std::optional<WriteFault> fault = FirstWriteFault();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->cause, WriteFault::Cause::NotWritable);
    EXPECT_EQ(fault->file, blocked / "journal" / "index.txt");
    const std::vector<LogEntry> entries = world.log().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const LogEntry& entry) { return entry.message.starts_with("Progress is not being kept"); }),
              1);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error,
                                     "Progress is not being kept: the data folder cannot be written"));
}

TEST(WriteFaultWords, SayWhyProgressIsNotKept) {
    const struct {
        int error_number;
        const char* words;
    } cases[] = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EROFS, "the data folder cannot be written"},
        {EACCES, "the data folder cannot be written"},
        {ENOTDIR, "the data folder cannot be written"},
        {EIO, "the data folder's disk fails (Input/output error)"},
    };
    for (const auto& c : cases) {
        testing::TempFolder folder;
        World world(testing::TestWorldOptions(folder.path()));
        ReportWriteFault(world.dataFolder() / "prefs.json", c.error_number);
        ASSERT_TRUE(FirstWriteFault());
        EXPECT_EQ(DescribeWriteFault(*FirstWriteFault()), c.words) << c.error_number;
    }
}

}  // namespace
}  // namespace engine
