// The run's log file: what the World logged before and after it was followed,
// from any thread, and nothing past its limit.
#include "app/zorbel/LogFile.h"

#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace zorbel::terminal {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LogFileTest, FollowsTheLogFromItsFirstLineAndStartsAfreshEachRun) {
    engine::testing::TempFolder folder;
    const auto path = folder.path() / "state" / "zorbel" / "zorbel.log";
    ASSERT_TRUE(engine::CreateDirectories(path.parent_path()).ok());
    // Left here so that the test can tell emptying the file on opening from appending to it.
    ASSERT_TRUE(engine::WriteFileAtomic(path, "the last run\n").ok());
    auto log = std::make_shared<engine::EngineLog>();
    // No file follows yet, so this line reaches it only if Follow also hands over what the log
    // already holds.
    log->Write(engine::LogLevel::Warning, "before the file");
    {
        auto file = LogFile::Open(path);
        ASSERT_TRUE(file) << file.error().message;
        (*file)->Follow(log);
        // Joined at once, so the line is written before the file goes at the end of this block,
        // which is what ends the following.
        std::thread([&log] { log->Write(engine::LogLevel::Error, "Request faulted"); }).join();
    }
    log->Write(engine::LogLevel::Log, "after the file");
    const std::string text = *engine::ReadAllText(path);
    EXPECT_THAT(text, Not(HasSubstr("the last run")));
    EXPECT_THAT(text, HasSubstr("[Warning] before the file\n"));
    EXPECT_THAT(text, HasSubstr("[Error] Request faulted\n"));
    EXPECT_THAT(text, Not(HasSubstr("after the file")));
}

TEST(LogFileTest, StopsAtItsLimitWithALineThatSaysSo) {
    engine::testing::TempFolder folder;
    const auto path = folder.path() / "zorbel.log";
    auto log = std::make_shared<engine::EngineLog>();
    auto file = LogFile::Open(path, 200);
    ASSERT_TRUE(file);
    (*file)->Follow(log);
    // At 16 or 17 bytes for "[Error] retry N" and its line end, a hundred lines come to at least
    // 1690, far past 200.
    for (int i = 0; i < 100; ++i) log->Write(engine::LogLevel::Error, "retry " + std::to_string(i));
    // Read while the file is still open, so lines must reach the disk without waiting for it to
    // close.
    const std::string text = *engine::ReadAllText(path);
    // The closing notice may go over the limit: it takes 47 bytes of the 64 spared.
    EXPECT_LE(text.size(), 200u + 64u);
    EXPECT_TRUE(text.ends_with("[Log] the log is full; later lines are dropped\n")) << text;
    EXPECT_THAT(text, HasSubstr("retry 0\n"));
}

}  // namespace
}  // namespace zorbel::terminal
