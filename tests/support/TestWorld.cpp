/*
 * Gives tests Worlds that behave the same on each run, and steps them by frames or by game time. A
 * TempFolder owns a unique directory, and the options place a World's data and cache under it by
 * name. LockStep puts two Worlds on threads of their own and waits for both after every frame, so
 * the test thread can look at them in between.
 */
#include "tests/support/TestWorld.h"

#include <atomic>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace engine::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    std::random_device entropy;
    for (;;) {
        path_ = base / ("zorbel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(entropy()));
        std::error_code error;
        // Returns false without an error when the name is already taken; the loop then tries the
        // next one.
        if (std::filesystem::create_directory(path_, error)) return;
        if (error) throw std::runtime_error("cannot create a temporary folder: " + error.message());
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw on a file that can't be removed, as a
    // destructor must not.
    std::filesystem::remove_all(path_, ignored);
}

WorldOptions TestWorldOptions(const std::filesystem::path& root, std::string name, WorldThread thread) {
    WorldOptions options;
    options.name = name;
    options.thread = thread;
    options.data_folder = root / name / "data";
    options.cache_folder = root / name / "cache";
    options.simulated_clock = true;
    options.random_seed = 12345;
    options.local_offset = std::chrono::seconds(0);
    return options;
}

bool StepUntil(World& world, const std::function<bool()>& done, double seconds) {
    // The limit is in the World's own clock, so a slow machine does not shorten it.
    const double until = world.clock().frameTime() + seconds;
    while (!done() && world.clock().frameTime() < until) world.Step();
    return done();
}

bool Logged(World& world, std::string_view part, std::optional<LogLevel> level) {
    for (const LogEntry& entry : world.log().Entries()) {
        if ((!level || entry.level == *level) && entry.message.find(part) != std::string::npos) return true;
    }
    return false;
}

LockStep::LockStep(WorldOptions first, WorldOptions second) {
    // Set whatever the caller chose, since Step needs both Worlds to run at the same time.
    first.thread = WorldThread::Own;
    second.thread = WorldThread::Own;
    first_ = std::make_unique<World>(std::move(first));
    second_ = std::make_unique<World>(std::move(second));
}

void LockStep::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Both frames are started before either is waited for, so the Worlds can exchange data
        // within a frame. Waiting for both ends the frame for the pair.
        auto a = first_->StepAsync(1);
        auto b = second_->StepAsync(1);
        a.get();
        b.get();
    }
}

void LockStep::StepSeconds(double seconds) {
    // The small slack absorbs rounding: frame times that add up to a hair under the target would
    // otherwise cost one more frame. Each World is measured from its own start, and its clock is
    // read on its own thread.
    const double until_first = first_->Invoke([&] { return first_->clock().frameTime(); }) + seconds - 1e-9;
    const double until_second = second_->Invoke([&] { return second_->clock().frameTime(); }) + seconds - 1e-9;
    while (first_->Invoke([&] { return first_->clock().frameTime(); }) < until_first ||
           second_->Invoke([&] { return second_->clock().frameTime(); }) < until_second) {
        Step();
    }
}

bool LockStep::StepUntil(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

}  // namespace engine::testing
