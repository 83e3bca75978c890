#pragma once
// Time of a World. Under the simulated clock (tests) every frame lasts a fixed
// step and dates are whatever the test sets; under the real clock (the game)
// frames last as long as they take. Game time, stopwatches and dates all read
// the World's clock, so a test that steps frames controls every one of them.
#include "engine/text/DateTime.h"

#include <chrono>
#include <cstdint>

namespace engine {

using UtcTime = std::chrono::system_clock::time_point;
using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    // A long stall (a debugger, a slow disk) must not unleash a burst of fixed steps.
    static constexpr double kMaxFrameStep = 1.0 / 3.0;

    Clock(bool simulated, double frame_step);

    bool simulated() const { return simulated_; }
    double frame_step() const { return frame_step_; }
    void SetFrameStep(double seconds) { frame_step_ = seconds; }

    // Starts the next frame: advances game time by the frame's length; `now`
    // is the steady clock's reading at the frame's start, when the caller has one.
    void BeginFrame();
    void BeginFrame(std::chrono::steady_clock::time_point now);
    // Runs `step` once per fixed step due by the current frame time.
    template <class F>
    void RunFixedSteps(F&& step);

    double time() const { return in_fixed_step_ ? fixed_time_ : time_; }
    double deltaTime() const { return in_fixed_step_ ? kFixedStep : delta_; }
    double fixedTime() const { return fixed_time_; }
    double frameTime() const { return time_; }  // the frame's time, also inside a fixed step
    int64_t frameCount() const { return frame_count_; }
    // Seconds since the World started: simulated time, or the steady clock.
    double realtimeSinceStartup() const;

    UtcTime UtcNow() const;
    LocalTime LocalNow() const;
    // Pins the date: from now on UtcNow moves on with the clock from `now`.
    void SetUtcNow(UtcTime now);
    // Offset of local time from UTC; defaults to the machine's at start.
    void SetLocalOffset(std::chrono::seconds offset) { local_offset_ = offset; }
    std::chrono::seconds localOffset() const { return local_offset_; }

private:
    bool simulated_;
    double frame_step_;
    double time_ = 0;
    double delta_ = 0;
    double fixed_time_ = 0;
    bool in_fixed_step_ = false;
    int64_t frame_count_ = 0;
    std::chrono::steady_clock::time_point real_start_;
    double last_real_ = 0;
    UtcTime utc_base_;
    double utc_base_realtime_ = 0;
    std::chrono::seconds local_offset_{0};
};

template <class F>
void Clock::RunFixedSteps(F&& step) {
    // A small tolerance keeps 0.02-second steps from drifting a frame late
    // through rounding of the accumulated frame times.
    while (fixed_time_ + kFixedStep <= time_ + 1e-9) {
        fixed_time_ += kFixedStep;
        in_fixed_step_ = true;
        step();
        in_fixed_step_ = false;
    }
}

// The calling thread's World clock, in the game's terms.
namespace Time {
float time();
float deltaTime();
float fixedDeltaTime();
float fixedTime();
int frameCount();
float realtimeSinceStartup();
double realtimeSinceStartupAsDouble();
UtcTime UtcNow();
LocalTime LocalNow();
// The same instants as the game's date values: UTC, and local with its offset.
DateTime UtcNowDateTime();
DateTime LocalNowDateTime();
}  // namespace Time

// Measures elapsed time on the World's clock (simulated in tests).
class Stopwatch {
public:
    Stopwatch();
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    int64_t ElapsedMilliseconds() const;  // whole milliseconds, rounded down
    double ElapsedSeconds() const;

private:
    double Now() const;

    const Clock* clock_;
    double started_at_ = 0;
    double accumulated_ = 0;
    bool running_ = false;
};

}  // namespace engine
