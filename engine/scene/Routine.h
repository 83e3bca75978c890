#pragma once
// Routines: C++20 coroutines stepped by the World's frame loop.
//
//     engine::Routine Blink(engine::Ref<Image> image) {
//         co_await engine::Wait(0.5f);                  // first frame at or after +0.5 s of game time
//         co_await engine::NextFrame();                 // after Update of the next frame
//         co_await engine::EndOfFrame();                // after this frame's layout pass
//         co_await engine::Until([&] { return ready; });// checked at once, then once per frame
//         co_await FadeOut(image);                      // a nested routine, run to its end
//     }
//     engine::RoutineHandle handle = StartRoutine(Blink(image));   // runs to its first wait at once
//
// A routine ends when its body returns, when it is stopped by handle, when its
// owning component's object is destroyed or deactivated, or when an exception
// escapes it (the exception goes to the engine log, the process goes on).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class World;
namespace detail {
struct Life;
struct RoutineTask;
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToParent {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                    auto parent = self.promise().continuation;
                    return parent ? parent : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToParent{};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it inside the awaiting one until it returns;
    // its exception, if any, comes out of the co_await.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().task = parent.promise().task;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

inline WaitForSeconds Wait(float seconds) { return {seconds}; }
inline WaitForNextFrame NextFrame() { return {}; }
inline WaitForEndOfFrame EndOfFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

// Names a started routine; stays valid (reporting not running) after it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}
    std::weak_ptr<detail::RoutineTask> task_;
};

namespace detail {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

struct RoutineTask {
    Routine routine;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double resume_time = 0;
    long long resume_frame = 0;
    std::function<bool()> predicate;
    Component* owner = nullptr;
    std::weak_ptr<Life> owner_life;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

}  // namespace detail

// The routines of one World.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* owner);
    void StopAll();

    // The frame loop's two resumption points.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();

    size_t count() const { return tasks_.size(); }

    // Called by the awaiters from inside a step.
    void Suspend(detail::RoutineTask& task, std::coroutine_handle<> at, detail::WaitKind kind, double seconds,
                 std::function<bool()> predicate);

private:
    void Resume(const std::shared_ptr<detail::RoutineTask>& task);
    void Finish(detail::RoutineTask& task);
    bool Ready(detail::RoutineTask& task);
    bool OwnerGone(const detail::RoutineTask& task) const;
    void Prune();

    World& world_;
    std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
};

}  // namespace engine
