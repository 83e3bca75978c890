#pragma once
// A count of the changes to what the screen reader reads: the hierarchy
// (activity, creation, destruction, parents, sibling order, components),
// components' enabled flags, texts, UI rects, the readable fields of
// graphics, groups, buttons and fields, and the screen size. A reader that
// saw the same count last time may keep what it read. A change that reads
// the same (a clip setting a field to its value) counts nothing; a count
// too many costs a reading, a count missed prints a stale screen.
//
// One count for the process: a change in any World counts, so a reader in
// another thread's World at worst reads once more than it needed to.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class ReadableChanges {
public:
    static uint64_t Count() { return count_.load(std::memory_order_relaxed); }
    static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }

    // The new words of a text that changes with time alone (`Text::clock`, a
    // countdown ticking every second) are counted apart: a reader that kept
    // where each such text lies reads those texts alone again.
    static uint64_t ClockCount() { return clock_count_.load(std::memory_order_relaxed); }
    static void NoteClock() { clock_count_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> count_{0};
    static inline std::atomic<uint64_t> clock_count_{0};
};

// A field the screen reader reads: assigning a different value counts a
// change. Reads convert to the value; its members are reached through ->.
// Code, clips and scenes all write it through the assignment, so no write
// goes uncounted.
template <class T>
class Readable {
public:
    Readable() = default;
    Readable(T value) : value_(std::move(value)) {}  // NOLINT: as a plain field is initialised
    Readable(const Readable&) = default;
    Readable& operator=(const Readable& other) { return *this = other.value_; }
    Readable& operator=(T value) {
        if (value == value_) return *this;
        value_ = std::move(value);
        ReadableChanges::Note();
        return *this;
    }

    operator const T&() const { return value_; }  // NOLINT: reads as the plain field did
    // A held pointer tests as the plain field did.
    explicit operator bool() const
        requires std::is_class_v<T>
    {
        return static_cast<bool>(value_);
    }
    const T& value() const { return value_; }
    // A held pointer reaches what it points to, as the plain field did.
    decltype(auto) operator->() const {
        if constexpr (requires { value_.operator->(); }) return (value_);
        else return &value_;
    }

    // Compares as the value does (templates such as shared_ptr's == take no conversion).
    friend bool operator==(const Readable& a, const Readable& b) { return a.value_ == b.value_; }
    template <class U>
        requires(!std::is_same_v<std::decay_t<U>, Readable>) && requires(const T& t, const U& u) { t == u; }
    friend bool operator==(const Readable& a, const U& b) {
        return a.value_ == b;
    }

private:
    T value_{};
};

}  // namespace engine
