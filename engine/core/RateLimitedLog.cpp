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
    if (!second_started_ || now - *second_started_ < kInterval) return;
    if (held_ == 0) {
        // A quiet second: the next line is written at once again.
        second_started_.reset();
        return;
    }
    sink_(verb_ + " " + std::to_string(held_) + " " + what_ + " in the last second (last: " + last_ + ")");
    held_ = 0;
    last_.clear();
    second_started_ = now;
}

}  // namespace engine
