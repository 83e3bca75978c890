/*
 * Turns frame starts into game time, dates and elapsed seconds. Clock moves on once a frame in
 * BeginFrame, and derives dates from a base instant plus the seconds passed since that base was
 * set. Apart from the constant fixed step, the functions in Time read the calling thread's World
 * and so throw when none runs there. Stopwatch measures with the same clock, keeping a pointer to
 * it.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <cmath>
#include <ctime>

namespace engine {
namespace {

// The offset in force right now, daylight saving included. Clock asks once, at construction, so a
// later change of the machine's offset is not followed.
std::chrono::seconds MachineLocalOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

Clock::Clock(bool simulated, double frame_step)
    : simulated_(simulated),
      frame_step_(frame_step),
      real_start_(std::chrono::steady_clock::now()),
      utc_base_(std::chrono::system_clock::now()),
      local_offset_(MachineLocalOffset()) {}

// The simulated branch ignores its argument, so real_start_ merely fills the place and the steady
// clock is not read.
void Clock::BeginFrame() { BeginFrame(simulated_ ? real_start_ : std::chrono::steady_clock::now()); }

void Clock::BeginFrame(std::chrono::steady_clock::time_point now) {
    ++frame_count_;
    if (simulated_) {
        delta_ = frame_step_;
    } else {
        const double seconds = std::chrono::duration<double>(now - real_start_).count();
        // After a stall of 2 s the frame counts as 1/3 s. last_real_ still moves on by the full 2
        // s, so the rest is dropped, not caught up in later frames.
        delta_ = std::min(seconds - last_real_, kMaxFrameStep);
        last_real_ = seconds;
    }
    time_ += delta_;
}

double Clock::realtimeSinceStartup() const {
    if (simulated_) return time_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - real_start_).count();
}

UtcTime Clock::UtcNow() const {
    const double since_base = realtimeSinceStartup() - utc_base_realtime_;
    // Rounded to the microsecond: sixty frames of 1/60 s add up to a hair under
    // a second in binary, and a date must not read 0.9999999 s.
    return utc_base_ + std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(since_base));
}

LocalTime Clock::LocalNow() const {
    return LocalTime(UtcNow().time_since_epoch() + local_offset_);
}

void Clock::SetUtcNow(UtcTime now) {
    utc_base_ = now;
    // Without this mark UtcNow would add the time that ran before the pin. Pinned at 5 s and read
    // at 7.5 s, the date is 2.5 s past `now`.
    utc_base_realtime_ = realtimeSinceStartup();
}

namespace Time {
namespace {
const Clock& CurrentClock() { return World::Current().clock(); }
}  // namespace

float time() { return static_cast<float>(CurrentClock().time()); }
float deltaTime() { return static_cast<float>(CurrentClock().deltaTime()); }
float fixedDeltaTime() { return static_cast<float>(Clock::kFixedStep); }
float fixedTime() { return static_cast<float>(CurrentClock().fixedTime()); }
int frameCount() { return static_cast<int>(CurrentClock().frameCount()); }
float realtimeSinceStartup() { return static_cast<float>(CurrentClock().realtimeSinceStartup()); }
double realtimeSinceStartupAsDouble() { return CurrentClock().realtimeSinceStartup(); }
UtcTime UtcNow() { return CurrentClock().UtcNow(); }
LocalTime LocalNow() { return CurrentClock().LocalNow(); }

namespace {
int64_t TicksSinceUnixEpoch(std::chrono::system_clock::duration since_epoch) {
    using Tick = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    // Floor, not truncation, so instants before 1970 also round to the earlier tick: -1.5 ticks
    // gives -2.
    return std::chrono::floor<Tick>(since_epoch).count();
}
}  // namespace

DateTime UtcNowDateTime() {
    const int64_t epoch = DateTime::FromUnixSeconds(0).ticks();
    return DateTime(epoch + TicksSinceUnixEpoch(UtcNow().time_since_epoch()), DateTimeKind::Utc);
}

DateTime LocalNowDateTime() {
    const Clock& clock = CurrentClock();
    const int64_t epoch = DateTime::FromUnixSeconds(0).ticks();
    // DateTime takes its offset in whole minutes: 19800 s becomes 330.
    const int offset_minutes = static_cast<int>(clock.localOffset().count() / 60);
    return DateTime(epoch + TicksSinceUnixEpoch(clock.LocalNow().time_since_epoch()), DateTimeKind::Local, offset_minutes);
}
}  // namespace Time

// The watch stays bound to the World it was made in and must not be used after that World is gone.
Stopwatch::Stopwatch() : clock_(&World::Current().clock()) {}

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

double Stopwatch::Now() const { return clock_->realtimeSinceStartup(); }

void Stopwatch::Start() {
    // A second Start keeps the first starting point, so no running time is lost.
    if (running_) return;
    started_at_ = Now();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    // Each stretch is added to the earlier ones: 2 s, a pause, then 3 s reads 5 s.
    accumulated_ += Now() - started_at_;
    running_ = false;
}

void Stopwatch::Reset() {
    accumulated_ = 0;
    // Clearing this also lets the Start in Restart take a new starting point instead of returning
    // early.
    running_ = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return accumulated_ + (running_ ? Now() - started_at_ : 0.0);
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    // The tolerance keeps 30 frames of 1/60 s from reading 499 ms.
    return static_cast<int64_t>(std::floor(ElapsedSeconds() * 1000.0 + 1e-6));
}

}  // namespace engine
