#pragma once
// A static whose value belongs to a World. Each World starts from the initial
// value and drops its own value when it shuts down, so a flag a game sets
// during one World's start-up (or a test's) never carries into the next World
// made on the same thread. With no World on the thread, the thread keeps one
// value of its own (plain code and its tests).
//
//     static inline engine::WorldLocal<bool> assets_ready{false};
//     assets_ready = true;  if (assets_ready) ...;  assets_ready.get()
#include <memory>
#include <unordered_map>
#include <utility>

namespace engine {
namespace detail {

class WorldLocalStore {
public:
    template <class T>
    T& Get(const void* key, const T& initial) {
        auto found = values_.find(key);
        if (found == values_.end()) found = values_.emplace(key, std::make_unique<Value<T>>(initial)).first;
        return static_cast<Value<T>&>(*found->second).value;
    }
    void Clear() { values_.clear(); }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Value final : Slot {
        explicit Value(const T& initial) : value(initial) {}
        T value;
    };
    std::unordered_map<const void*, std::unique_ptr<Slot>> values_;
};

// The store of the World running on the calling thread, or the thread's own.
WorldLocalStore& CurrentWorldLocals();

}  // namespace detail

template <class T>
class WorldLocal {
public:
    WorldLocal() = default;
    explicit WorldLocal(T initial) : initial_(std::move(initial)) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& get() const { return detail::CurrentWorldLocals().Get<T>(this, initial_); }
    operator T&() const { return get(); }
    T* operator->() const { return &get(); }
    WorldLocal& operator=(T value) {
        get() = std::move(value);
        return *this;
    }

private:
    T initial_{};
};

}  // namespace engine
