#pragma once
// Completions from other threads (HTTP transfers, platform stand-ins) are
// posted here and run on the World's thread at the start of the next frame,
// never inside the call that started the work.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class DispatchQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile waits a frame.
    void RunPending();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
