#pragma once
// A list of run-time listeners: button presses, input-field edits, video and
// clip notices. A listener may add or remove listeners (itself included) while
// the signal runs: removed ones are skipped, added ones wait for the next run.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ListenerId AddListener(Handler handler) {
        const ListenerId id = next_id_++;
        listeners_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        const auto snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (!Contains(entry.id)) continue;
            (*entry.handler)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Handler> handler;
    };
    bool Contains(ListenerId id) const {
        return std::any_of(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> listeners_;
    ListenerId next_id_ = 1;
};

}  // namespace engine
