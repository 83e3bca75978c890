/*
 * Steps coroutines from the frame loop, one shared task per started routine. Start runs the body
 * to its first wait; a co_await on one of the waiters below goes through Suspend, which records in
 * the task where to continue, what it waits for and the earliest frame and time. The two passes,
 * ResumeFrameWaits and ResumeEndOfFrame, later pick the tasks whose wait is over and hand them to
 * Resume. Ending a task frees its coroutine at once through Finish, but its list entry stays until
 * Prune.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace engine {
namespace {

// Two frames of 1/60 s add up to 0.033333333333333333 and must count as 1/30.
constexpr double kTimeTolerance = 1e-9;

// The promise leads to the task: Start sets the pointer for the outermost routine and awaiting a
// nested one copies it down, so a wait at any depth parks the whole task.
void SuspendOn(Routine::Handle routine, detail::WaitKind kind, double seconds, std::function<bool()> predicate) {
    World::Current().routines().Suspend(*routine.promise().task, routine, kind, seconds, std::move(predicate));
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    SuspendOn(routine, detail::WaitKind::Seconds, seconds, {});
}
void WaitForNextFrame::await_suspend(Routine::Handle routine) const { SuspendOn(routine, detail::WaitKind::NextFrame, 0, {}); }
void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const { SuspendOn(routine, detail::WaitKind::EndOfFrame, 0, {}); }
void WaitUntil::await_suspend(Routine::Handle routine) const { SuspendOn(routine, detail::WaitKind::Until, 0, predicate); }

// A stopped routine reports false even while its last step is still executing.
bool RoutineHandle::running() const {
    auto task = task_.lock();
    return task && !task->stopped && !task->finished;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    auto task = std::make_shared<detail::RoutineTask>();
    task->routine = std::move(routine);
    // Must be set before the first step, since the first wait finds its task through the promise.
    task->routine.handle().promise().task = task.get();
    task->current = task->routine.handle();
    task->owner = owner;
    // The plain owner pointer may outlive the component; this weak reference tells whether it may
    // still be followed.
    if (owner) task->owner_life = owner->life();
    // Listed before the first step, so that a StopAllOf called from within that step finds it.
    tasks_.push_back(task);
    RoutineHandle handle(task);
    // A body that never waits has finished by the time Start returns, and its handle then reports
    // not running.
    Resume(task);
    return handle;
}

void RoutineScheduler::Suspend(detail::RoutineTask& task, std::coroutine_handle<> at, detail::WaitKind kind, double seconds,
                               std::function<bool()> predicate) {
    // The innermost waiting coroutine, not the outermost one. When a nested routine ends, its
    // final suspend passes control to its parent.
    task.current = at;
    task.wait = kind;
    task.predicate = std::move(predicate);
    const Clock& clock = world_.clock();
    const FramePhase phase = world_.phase();
    // A wait begun in a frame is served from the next frame on, except the end
    // of the frame, which is still ahead when the wait begins before it.
    task.resume_frame = clock.frameCount() + 1;
    // A wait begun in frame 10 before the end-of-frame phase is due in frame 10; one begun in that
    // phase, or while idle, is due in frame 11.
    if (kind == detail::WaitKind::EndOfFrame && phase != FramePhase::Idle && phase < FramePhase::EndOfFrame)
        task.resume_frame = clock.frameCount();
    // Game time of the frame, also when the wait begins inside a fixed step.
    task.resume_time = clock.frameTime() + seconds;
}

// Callers pass a shared_ptr of their own, not the element of tasks_: a step may start routines,
// and the growing vector would move its elements.
void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineTask>& task) {
    task->wait = detail::WaitKind::None;
    // While this is set, stopping the task only marks it, since the coroutine being executed must
    // not be destroyed.
    task->running = true;
    task->current.resume();
    task->running = false;
    Routine::Handle root = task->routine.handle();
    // The outermost coroutine decides, because a nested one may have ended while its parent went
    // on to another wait. Likewise a nested exception reaches this point only if the parent lets
    // it escape.
    if (root.done()) {
        if (std::exception_ptr error = root.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                std::string where = task->owner && !task->owner_life.expired() && task->owner->alive()
                                        ? " (in a routine of " + task->owner->GetType().name() + " on \"" + task->owner->name() + "\")"
                                        : " (in a routine)";
                world_.log().Write(LogLevel::Exception, e.what() + where);
            } catch (...) {
                world_.log().Write(LogLevel::Exception, "unknown exception in a routine");
            }
        }
        Finish(*task);
    } else if (task->stopped) {
        Finish(*task);
    }
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
    // Set before the coroutine is destroyed, so a Stop on this task from a destructor in it
    // returns early.
    task.finished = true;
    task.predicate = nullptr;
    // Destroys the coroutine frames, nested routines included.
    task.routine = Routine();
}

// Routines without an owner run until they end or are stopped.
bool RoutineScheduler::OwnerGone(const detail::RoutineTask& task) const {
    if (!task.owner) return false;
    auto life = task.owner_life.lock();
    return !life || !life->alive;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto task = handle.task_.lock();
    if (!task || task->finished) return;
    task->stopped = true;
    // A routine that stops itself finishes once its step returns.
    if (!task->running) Finish(*task);
}

// The owner is only compared, never followed. Null matches the routines started without an owner.
void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& task : tasks_) {
        if (task->owner != owner || task->finished) continue;
        task->stopped = true;
        if (!task->running) Finish(*task);
    }
}

void RoutineScheduler::StopAll() {
    for (auto& task : tasks_) {
        task->stopped = true;
        if (!task->running) Finish(*task);
    }
    Prune();
}

bool RoutineScheduler::Ready(detail::RoutineTask& task) {
    const Clock& clock = world_.clock();
    // Holds for timed waits too: a wait of 0 seconds still lasts until the next frame.
    if (clock.frameCount() < task.resume_frame) return false;
    switch (task.wait) {
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::Seconds: return clock.frameTime() + kTimeTolerance >= task.resume_time;
        case detail::WaitKind::Until: {
            try {
                return task.predicate();
            } catch (const std::exception& e) {
                world_.log().Write(LogLevel::Exception, std::string(e.what()) + " (in a routine's wait condition)");
                // The caller sees the mark and finishes the task instead of resuming it.
                task.stopped = true;
                return false;
            }
        }
        default: return false;
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    // Routines started during the pass have run their first step already.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        // Own reference, which keeps the task alive and in place while its step changes the list.
        std::shared_ptr<detail::RoutineTask> task = tasks_[i];
        if (task->finished) continue;
        if (task->stopped || OwnerGone(*task)) {
            Finish(*task);
            continue;
        }
        // None means that no wait is recorded, as for a task in the middle of its step.
        if (task->wait == detail::WaitKind::EndOfFrame || task->wait == detail::WaitKind::None) continue;
        const bool ready = Ready(*task);
        if (task->stopped) Finish(*task);
        else if (ready) Resume(task);
    }
    Prune();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::RoutineTask> task = tasks_[i];
        if (task->finished || task->wait != detail::WaitKind::EndOfFrame) continue;
        if (task->stopped || OwnerGone(*task)) {
            Finish(*task);
            continue;
        }
        // A task that waits for the end of frame again during that phase is due one frame later,
        // so it is passed over until then.
        if (world_.clock().frameCount() >= task->resume_frame) Resume(task);
    }
    Prune();
}

void RoutineScheduler::Prune() {
    // Keeps the order of the rest, so routines go on being visited in the order they were started.
    std::erase_if(tasks_, [](const auto& task) { return task->finished; });
}

}  // namespace engine
