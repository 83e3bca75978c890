#pragma once
// Log lines of one kind that outside input can make by the thousand (texts
// refused from the network): the first of a burst is written at once, the
// rest are counted and written as one summary a second, naming the last, so
// a flood costs the log a line a second however fast it comes.
//   "refused 3839 lobby texts in the last second (last: ...)"
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class RateLimitedLog {
public:
    using Sink = std::function<void(const std::string& line)>;
    static constexpr double kInterval = 1;  // seconds

    // `what` says what a line is about, after its count: "refused" and
    // "lobby texts" give "refused 12 lobby texts in the last second (last: ...)".
    RateLimitedLog(std::string verb, std::string what, Sink sink);

    // One line of the kind at `now`, in seconds on the caller's clock.
    void Add(double now, std::string line);
    // Writes the summary of a second that is over; called every frame, so the
    // end of a burst is told without waiting for the next line.
    void Flush(double now);
    // Writes what is held at once and starts afresh: for the end of what
    // makes the lines (a channel or a lobby closing), whose last second would
    // otherwise go untold.
    void Finish();

private:
    // The summary of what is held, if anything; the next second starts at
    // `next_second`, or with the next line.
    void WriteHeld(std::optional<double> next_second);

    std::string verb_;
    std::string what_;
    Sink sink_;
    std::optional<double> second_started_;  // none: the last line was written out
    size_t held_ = 0;
    std::string last_;
};

}  // namespace engine
