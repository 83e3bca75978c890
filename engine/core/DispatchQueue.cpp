/*
 * Collects work from any thread under a mutex and runs it in posting order, one batch per call.
 */
#include "engine/core/DispatchQueue.h"

#include "engine/core/Log.h"

namespace engine {

void DispatchQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void DispatchQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but run without it, so work may itself call Post.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            // The rest of the batch still runs.
            Debug::LogException(e);
        }
    }
}

bool DispatchQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
