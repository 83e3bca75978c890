#include "engine/core/RateLimitedLog.h"

#include <utility>

namespace engine {

RateLimitedLog::RateLimitedLog(std::string verb, std::string what, Sink sink)
    : verb_(std::move(verb)), what_(std::move(what)), sink_(std::move(sink)) {}

void RateLimitedLog::Add(double now, std::string line) {
    Flush(now);
    if (!second_started_) {
        sink_(line);
        second_started_ = now;
        return;
    }
    ++held_;
    last_ = std::move(line);
}

void RateLimitedLog::Flush(double now) {
    if (second_started_ && now - *second_started_ >= kInterval) WriteHeld(now);
}

void RateLimitedLog::Finish() { WriteHeld(std::nullopt); }

void RateLimitedLog::WriteHeld(std::optional<double> next_second) {
    if (held_ == 0) {
        // A quiet second: the next line is written at once again.
        second_started_.reset();
        return;
    }
    const std::string summary =
        verb_ + " " + std::to_string(held_) + " " + what_ + " in the last second (last: " + last_ + ")";
    // Reset before the sink runs: what it calls may log in turn.
    held_ = 0;
    last_.clear();
    second_started_ = next_second;
    sink_(summary);
}

}  // namespace engine
