#pragma once
// What a World has in flight with other hosts: HTTP transfers and open game
// sockets, counted by the clients that run them. The main loop on the
// simulated clock runs frames back to back while none is in flight, and at
// the real pace while one is, so downloads and time limits meet the pace they
// would on a device. Meanwhile a client may wait for its transfers until the
// frame's real time is up: an exchange quicker than a frame (any on loopback)
// then ends in the frame it would end in on any machine, so a run repeats.
#include <atomic>
#include <chrono>
#include <optional>

namespace engine {

class Exchanges {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    void Begin() { ++in_flight_; }
    void End() { --in_flight_; }
    bool any() const { return in_flight_ > 0; }

    // Until when a client may wait in this frame for its exchanges to move on;
    // none: it may not wait (the real clock, a test stepping frames).
    const std::optional<Deadline>& waitUntil() const { return wait_until_; }
    void SetWaitUntil(std::optional<Deadline> until) { wait_until_ = until; }

private:
    std::atomic<int> in_flight_ = 0;  // sockets may be opened off the World's thread
    std::optional<Deadline> wait_until_;
};

}  // namespace engine
