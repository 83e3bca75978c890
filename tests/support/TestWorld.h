#pragma once
// Worlds for tests: simulated clock, fixed seed, folders in a fresh temporary
// directory that goes away with the fixture.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Data in <root>/<name>/data, cache in <root>/<name>/cache; the World runs on
// the calling thread unless `thread` says otherwise.
WorldOptions TestWorldOptions(const std::filesystem::path& root, std::string name = "test",
                              WorldThread thread = WorldThread::Caller);

// True when an entry of the World's log (of `level`, or of any level) contains `part`.
bool Logged(World& world, std::string_view part, std::optional<LogLevel> level = std::nullopt);

// Steps until `done` holds, within `seconds` of the World's game time; true when it held.
bool StepUntil(World& world, const std::function<bool()>& done, double seconds);

// A fixture with one World on the test's thread and its folders.
class WorldTest : public ::testing::Test {
protected:
    TempFolder folder;
    World world{TestWorldOptions(folder.path())};
};

// Two Worlds (two devices), each on its own thread, stepped frame by frame
// together: both run frame n before either runs frame n + 1.
class LockStep {
public:
    LockStep(WorldOptions first, WorldOptions second);

    World& first() { return *first_; }
    World& second() { return *second_; }

    void Step(int frames = 1);
    // Frames until both Worlds' game time moved on by at least `seconds`.
    void StepSeconds(double seconds);
    // Steps until `done` (run on the test thread between frames) holds, at most
    // `max_frames`; true when it held.
    bool StepUntil(const std::function<bool()>& done, int max_frames = 6000);

private:
    std::unique_ptr<World> first_;
    std::unique_ptr<World> second_;
};

}  // namespace engine::testing
