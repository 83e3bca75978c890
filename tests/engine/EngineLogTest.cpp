// The engine log: levels, listeners called from whatever thread writes.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace engine {
namespace {

TEST(EngineLogTest, ListenersHearEveryLevelFromAnyThread) {
    testing::TempFolder folder;
    World world(testing::TestWorldOptions(folder.path()));
    std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> heard;
    // The listener runs on the thread that writes, so the shared vector needs the lock.
    const auto id = world.log().AddListener([&](LogLevel level, const std::string& message) {
        std::lock_guard lock(mutex);
        heard.emplace_back(level, message);
    });

    Debug::Log("started");
    Debug::LogWarning("slow frame");
    Debug::LogError("ERROR: BAD FUNCTION FORM");
    Debug::LogException(std::runtime_error("null controller"));
    Debug::LogAssert("assert");
    // The worker captures its own handle to the log and writes through it directly instead of
    // through Debug.
    std::thread worker([log = world.sharedLog()] { log->Write(LogLevel::Error, "from a transfer thread"); });
    // Joining first ensures that this message is heard before the listener goes, comes last in the
    // list, and that the vector can be read below without the lock.
    worker.join();
    world.log().RemoveListener(id);
    Debug::Log("after removal");

    const std::vector<std::pair<LogLevel, std::string>> expected{
        {LogLevel::Log, "started"},
        {LogLevel::Warning, "slow frame"},
        {LogLevel::Error, "ERROR: BAD FUNCTION FORM"},
        {LogLevel::Exception, "null controller"},
        {LogLevel::Assert, "assert"},
        {LogLevel::Error, "from a transfer thread"}};
    EXPECT_EQ(heard, expected);
    // The listener missed this message, but the log itself still recorded it.
    EXPECT_TRUE(world.log().Contains(LogLevel::Log, "after removal"));
}

}  // namespace
}  // namespace engine
