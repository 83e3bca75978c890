/*
 * Runs a World: its start and shutdown, the thread it lives on, and the frames that drive its
 * components. Work from other threads goes into a queue under a mutex, which ThreadMain empties,
 * or RunUntilQuit between frames. A frame advances the clock and then passes through its phases in
 * a fixed order, with the hooks of a phase ahead of its built-in work. Destroyed objects and
 * components are first queued; FlushDestroyed notifies and frees them in the last phase or at
 * shutdown.
 */
#include "engine/core/World.h"

#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/RunList.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <stdexcept>

namespace engine {
namespace {

// Set by the constructor for a World on the caller's thread, by ThreadMain for one with its own.
thread_local World* current_world = nullptr;
// WorldLocal values of code that runs without a World on its thread.
thread_local detail::WorldLocalStore thread_locals;

}  // namespace

// The order hooks run in is creation order; `starting` holds the running
// components due for their Start.
struct World::HookLists {
    RunList<Component, &Component::starting_> starting;
    RunList<Component, &Component::fixed_updating_> fixed_updating;
    RunList<Component, &Component::updating_> updating;
    RunList<Component, &Component::late_updating_> late_updating;

    void Compact() {
        starting.Compact();
        fixed_updating.Compact();
        updating.Compact();
        late_updating.Compact();
    }
};

// The later initialisers read options_, not the moved-from parameter, so options_ must stay
// declared ahead of them. Without a fixed seed random_ takes one clock seed, while seeds_ keeps
// asking the clock.
World::World(WorldOptions options)
    : options_(std::move(options)),
      clock_(options_.simulated_clock, options_.frame_step),
      log_(std::make_shared<EngineLog>()),
      random_(options_.random_seed.value_or(ClockSeed())),
      seeds_(options_.random_seed),
      dispatch_(std::make_shared<DispatchQueue>()),
      hook_lists_(std::make_unique<HookLists>()) {
    log_->SetEchoToStderr(options_.log_to_stderr);
    data_folder_ = options_.data_folder.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share", options_.app_folder) : options_.data_folder;
    cache_folder_ = options_.cache_folder.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache", options_.app_folder) : options_.cache_folder;
    if (options_.utc_now) clock_.SetUtcNow(*options_.utc_now);
    if (options_.local_offset) clock_.SetLocalOffset(*options_.local_offset);

    if (options_.thread == WorldThread::Caller) {
        if (current_world) throw std::logic_error("a thread runs one World at a time");
        thread_id_ = std::this_thread::get_id();
        // Set before Initialise, so that what it builds can already ask for the current World.
        current_world = this;
        try {
            Initialise();
        } catch (...) {
            // A constructor that throws gets no destructor call; left set, the pointer would
            // dangle and the thread would refuse its next World.
            current_world = nullptr;
            throw;
        }
    } else {
        // The new thread holds this promise by reference. It lives long enough because the
        // constructor stays in this block until the thread has run Initialise, or has been joined,
        // both of which come after set_value.
        std::promise<std::thread::id> started;
        auto id = started.get_future();
        thread_ = std::thread([this, &started] {
            started.set_value(std::this_thread::get_id());
            ThreadMain();
        });
        // Known before any work is handed over, since StepAsync compares it with the calling
        // thread to choose between running and posting.
        thread_id_ = id.get();
        try {
            Invoke([this] { Initialise(); });
        } catch (...) {
            StopThread();  // no destructor runs for a half-made World
            throw;
        }
    }
}

World::~World() {
    if (options_.thread == WorldThread::Caller) {
        Shutdown();
        current_world = nullptr;
        return;
    }
    // A real-time loop on the World's thread ends with the frame it is in.
    quit_requested_ = true;
    // Shutdown comes before StopThread because objects must be let go on the World's own thread,
    // and after the join nothing there would run the work.
    Invoke([this] { Shutdown(); });
    StopThread();
}

void World::StopThread() {
    {
        std::lock_guard lock(queue_mutex_);
        // Changed under the mutex, so the thread cannot test the flag, miss the change and then
        // sleep through the signal.
        stopping_ = true;
    }
    queue_signal_.notify_all();
    thread_.join();
}

World& World::Current() {
    if (!current_world) throw std::logic_error("no World runs on this thread");
    return *current_world;
}

World* World::TryCurrent() { return current_world; }

detail::WorldLocalStore& detail::CurrentWorldLocals() {
    // Code on a thread without a World gets that thread's own store instead of an exception.
    return current_world ? current_world->locals() : thread_locals;
}

void World::ThreadMain() {
    current_world = this;
    for (;;) {
        std::vector<std::function<void()>> work;
        {
            std::unique_lock lock(queue_mutex_);
            queue_signal_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stops only once the queue is empty, so work posted before the stop still runs.
            if (queue_.empty() && stopping_) break;
            // Swapped out so that the work runs without the lock and may itself Post; what it
            // posts waits for the next round.
            work.swap(queue_);
        }
        for (auto& item : work) item();
    }
    current_world = nullptr;
}

// Runs one batch without waiting for more. Work posted by that batch stays queued for the next
// call.
void World::RunQueued() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queue_mutex_);
        work.swap(queue_);
    }
    for (auto& item : work) item();
}

void World::InvokeOnOwnThread(const std::function<void()>& work) {
    // Nothing would ever run the work: such a World has no thread of its own.
    if (options_.thread == WorldThread::Caller) throw std::logic_error("this World runs only on the thread that made it");
    // The queue refers to this local task, which is sound because done.get() blocks until it has
    // run. That call also rethrows what the work threw. On the World's own thread it would wait
    // forever for work only that thread can run.
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    Post([&task] { task(); });
    done.get();
}

void World::Post(std::function<void()> work) {
    {
        std::lock_guard lock(queue_mutex_);
        queue_.push_back(std::move(work));
    }
    queue_signal_.notify_one();
}

void World::Initialise() {
    // Dates print in the device's culture; the culture lives per thread, as the World does.
    if (auto culture = Culture::Get(options_.device.culture)) SetCurrentCulture(*culture);
    else log_->Write(LogLevel::Warning, "Unknown culture " + options_.device.culture + "; dates use en-US");
    // Failures in this loop are logged, not thrown, so a World still starts when a folder cannot
    // be made or swept. The store below opens only after the sweep.
    for (const auto& folder : {data_folder_, cache_folder_}) {
        if (Status made = CreateDirectories(folder); !made)
            log_->Write(LogLevel::Error, "Cannot create the folder " + folder.string() + ": " + made.error().message);
        // Before anything reads the folder: what a killed save left beside its file.
        Result<size_t> swept = RemoveLeftoverTemporaryFiles(folder);
        if (!swept) log_->Write(LogLevel::Warning, swept.error().message);
        else if (*swept > 0)
            log_->Write(LogLevel::Log, "Removed " + std::to_string(*swept) + " temporary file(s) of unfinished writes in " +
                                            folder.string());
    }
    prefs_ = std::make_unique<KeyValueStore>(data_folder_, *log_);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

void World::Shutdown() {
    // Stopped first so that no routine resumes among dying objects, and again after the flush for
    // those that OnDisable or OnDestroy started.
    routines_->StopAll();
    // Every object goes, persistent ones too, through the same path as in a frame.
    for (Scene* scene : {&scenes_->activeScene(), &scenes_->persistentScene(), &scenes_->templateScene()}) {
        // A copy, so the loop does not depend on the scene's own list staying as it is while
        // Destroy runs.
        const std::vector<GameObject*> roots = scene->rootObjects();
        for (GameObject* root : roots) Destroy(*root);
    }
    FlushDestroyed();
    routines_->StopAll();
    // After OnDisable and OnDestroy, which may still write to the store.
    (void)prefs_->Save();
    scenes_.reset();
    routines_.reset();
    // On the World's thread, like everything the values may let go of.
    locals_.Clear();
}

// Blocks until the frames are done, and rethrows what escapes them.
void World::Step(int frames) {
    Invoke([&] {
        for (int i = 0; i < frames; ++i) Frame();
    });
}

std::future<void> World::StepAsync(int frames) {
    // Shared because std::function needs something it can copy, and a packaged_task can only be
    // moved.
    auto task = std::make_shared<std::packaged_task<void()>>([this, frames] {
        for (int i = 0; i < frames; ++i) Frame();
    });
    std::future<void> done = task->get_future();
    // On the World's thread the frames run at once and the future is ready on return; posted, they
    // would leave a caller that waits there stuck.
    if (std::this_thread::get_id() == thread_id_) (*task)();
    else Post([task] { (*task)(); });
    return done;
}

void World::StepSeconds(double seconds) {
    Invoke([&] {
        // The tolerance stops rounding from adding a frame: sixty steps of 1/60 s can sum to a
        // hair under 1 s, and StepSeconds(1) would then run a sixty-first. A simulated clock needs
        // a frame step above zero here, or the time never arrives.
        const double until = clock_.frameTime() + seconds - 1e-9;
        while (clock_.frameTime() < until) Frame();
    });
}

namespace {

// Sleeps to the deadline itself, so the loop reads the clock once a frame: at its start.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    // timespec wants whole seconds and a remainder under 1e9 nanoseconds: 12.25 s becomes 12 and
    // 250000000.
    const auto since_epoch = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    const timespec until{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count())};
    // The deadline is absolute, so a sleep cut short by a signal resumes towards the same instant,
    // and a deadline already past returns at once.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

void World::RunUntilQuit() {
    static_assert(std::chrono::steady_clock::is_steady);
    Invoke([&] {
        std::optional<std::chrono::steady_clock::time_point> next;
        while (!quit_requested_) {
            // Worked out anew each frame, so a changed target rate applies from the next one; a
            // rate of zero or less counts as 1.
            const auto frame_length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / std::max(1, options_.target_frame_rate)));
            // `next` still holds the time this frame was due. With 10 ms frames due at 100, a
            // start at 104 sets the next deadline to 110, making up the delay; a start at 112 is
            // over a frame late and sets 122.
            const auto start = std::chrono::steady_clock::now();
            // A frame more than a frame late starts the count again rather than
            // running the missed ones back to back; a late wake-up is made up.
            if (!next || start - *next >= frame_length) next = start;
            *next += frame_length;
            // The frame's real time is what a transfer may wait for the network in it.
            if (clock_.simulated()) exchanges_->SetWaitUntil(*next);
            Frame(start);
            // Work sent with Invoke (the front end's input) runs between frames.
            RunQueued();
            if (clock_.simulated() && !exchanges_->any()) next.reset();  // nothing to keep pace with
            else SleepUntil(*next);
        }
        // Frames stepped after the loop must not keep the deadline of its last frame.
        exchanges_->SetWaitUntil(std::nullopt);
    });
}

void World::RunHooks(FramePhase phase) {
    std::vector<Hook>& hooks = hooks_[static_cast<size_t>(phase)];
    // Hooks added meanwhile wait for the next pass.
    const size_t count = hooks.size();
    // While this is above zero RemoveFrameHook only marks hooks, so indices stay valid and a hook
    // that removes itself is not destroyed while running. It is a count because a hook may lead to
    // another pass.
    ++hooks_running_;
    for (size_t i = 0; i < count; ++i) {
        if (hooks[i].removed) continue;
        // The function lives on the heap, so this pointer survives a hook that adds hooks and
        // makes the vector reallocate.
        std::function<void()>* run = hooks[i].run.get();
        try {
            (*run)();
        } catch (const std::exception& e) {
            // An exception ends only the hook that threw it; the others of the phase still run.
            log_->Write(LogLevel::Exception, e.what());
        }
    }
    // Only the outermost pass erases, and it goes through every phase's list, since a hook may
    // have removed one of another phase.
    if (--hooks_running_ == 0 && hooks_removed_) {
        hooks_removed_ = false;
        for (auto& list : hooks_) std::erase_if(list, [](const Hook& hook) { return hook.removed; });
    }
}

void World::RunStarts() {
    // Components made during the pass wait for the next frame.
    hook_lists_->starting.Run(next_component_order_, [this](Component& component) {
        // The order matters. Leaving the list first means Start is not called again next frame.
        // Joining the update lists before CallStart lets a component that disables itself in Start
        // be taken off them by RunningChanged; joined afterwards, it would be put back while
        // disabled.
        hook_lists_->starting.Remove(component);
        Lifecycle::MarkStarted(component);
        JoinHookLists(component);
        Lifecycle::CallStart(component);
    });
}

// Lists a component only where its type has the hook, so the frame passes do not visit it for
// nothing.
void World::JoinHookLists(Component& c) {
    const TypeInfo& type = *c.type_;
    if (type.HasHook(kHookFixedUpdate)) hook_lists_->fixed_updating.Add(c, c.order_);
    if (type.HasHook(kHookUpdate)) hook_lists_->updating.Add(c, c.order_);
    if (type.HasHook(kHookLateUpdate)) hook_lists_->late_updating.Add(c, c.order_);
}

// Brings the lists into line with a component whose state changed. One that is dead or has
// enable_sent_ unset leaves all four. One that has started goes straight back to its update lists,
// while a new one waits in `starting`, even if it has only an Update hook, because RunStarts is
// what moves it on.
void World::RunningChanged(Component& c) {
    HookLists& lists = *hook_lists_;
    if (!c.alive() || !c.enable_sent_) {
        lists.starting.Remove(c);
        lists.fixed_updating.Remove(c);
        lists.updating.Remove(c);
        lists.late_updating.Remove(c);
        return;
    }
    if (Lifecycle::started(c)) {
        JoinHookLists(c);
    } else if (c.type_->HasHook(static_cast<FrameHook>(kHookStart | kHookFixedUpdate | kHookUpdate | kHookLateUpdate))) {
        // A component without any of these hooks needs no Start pass either.
        lists.starting.Add(c, c.order_);
    }
}

void World::Frame() {
    // A simulated clock ignores the time it is given, so an empty one saves reading the steady
    // clock.
    Frame(clock_.simulated() ? std::chrono::steady_clock::time_point() : std::chrono::steady_clock::now());
}

void World::Frame(std::chrono::steady_clock::time_point now) {
    // First, so that every hook and component of the frame sees the new time.
    clock_.BeginFrame(now);

    phase_ = FramePhase::BeginFrame;
    RunHooks(phase_);
    // Dispatched work and scene loads come before the Start phase, so components they make can be
    // started in this same frame.
    dispatch_->RunPending();
    scenes_->RunPendingLoads();

    phase_ = FramePhase::Start;
    RunHooks(phase_);
    RunStarts();

    phase_ = FramePhase::FixedUpdate;
    RunHooks(phase_);
    // Runs as often as game time requires, perhaps not at all: with frames of 1/60 s the first
    // reaches 0.0167 s and runs none, the second 0.0333 s and runs one.
    clock_.RunFixedSteps([&] { hook_lists_->fixed_updating.Run(Lifecycle::CallFixedUpdate); });

    phase_ = FramePhase::Update;
    RunHooks(phase_);
    hook_lists_->updating.Run(Lifecycle::CallUpdate);

    phase_ = FramePhase::Routines;
    RunHooks(phase_);
    routines_->ResumeFrameWaits();

    phase_ = FramePhase::LateUpdate;
    RunHooks(phase_);
    hook_lists_->late_updating.Run(Lifecycle::CallLateUpdate);

    phase_ = FramePhase::Animation;
    RunHooks(phase_);
    phase_ = FramePhase::Layout;
    RunHooks(phase_);

    phase_ = FramePhase::EndOfFrame;
    RunHooks(phase_);
    routines_->ResumeEndOfFrame();

    phase_ = FramePhase::Destroy;
    RunHooks(phase_);
    // Last, so what was queued for destruction during the frame keeps its memory through the
    // earlier phases.
    FlushDestroyed();
    phase_ = FramePhase::Idle;
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; go until nothing is left.
    while (!destroyed_objects_.empty() || !destroyed_components_.empty()) {
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        // Taken out of the members, so whatever OnDestroy queues lands in fresh lists for the next
        // round of the loop.
        objects.swap(destroyed_objects_);
        components.swap(destroyed_components_);
        for (GameObject* object : objects) {
            // Collected before any is notified, because OnDestroy may change the very hierarchy
            // being walked.
            std::vector<Component*> doomed;
            Lifecycle::ForSubtree(*object, [&](GameObject& o) {
                for (auto& owned : o.components_) doomed.push_back(owned.get());
            });
            for (Component* c : doomed) Lifecycle::NotifyDestroyed(*c);
        }
        for (Component* component : components) Lifecycle::NotifyDestroyed(*component);
        // The dead left the lists when they died; their entries go before their memory.
        hook_lists_->Compact();
        // A dead component left here would be woken by the closing AwakeBatch after its memory is
        // gone.
        std::erase_if(awake_pending_, [](Component* c) { return !c->alive(); });
        // Single components go before whole objects: one of them may belong to an object freed
        // below, and gameObject() must still be valid to reach its list.
        for (Component* component : components) {
            auto& owned = component->gameObject().components_;
            std::erase_if(owned, [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
        }
        for (GameObject* object : objects) {
            // Gathered first, since erasing from objects_ frees objects the walk would still pass
            // through.
            std::vector<GameObject*> subtree;
            Lifecycle::ForSubtree(*object, [&](GameObject& o) { subtree.push_back(&o); });
            for (GameObject* doomed : subtree) objects_.erase(doomed);
        }
    }
    retired_.clear();
    if (scenes_) scenes_->ReleaseUnloaded();
}

GameObject& World::Adopt(std::unique_ptr<GameObject> object) {
    // Taken before the move empties `object`. The address does not change, so it serves as the key
    // by which FlushDestroyed later erases the object.
    GameObject& adopted = *object;
    objects_.emplace(&adopted, std::move(object));
    HierarchyChanged();
    return adopted;
}

void World::RegisterComponent(Component& component) {
    // Numbers only rise, which gives the hook lists creation order and lets RunStarts leave out
    // components made during its pass.
    component.order_ = next_component_order_++;
    HierarchyChanged();
}

// Only notes the pointer; the object stays owned by objects_ until FlushDestroyed.
void World::QueueDestroy(GameObject& object) { destroyed_objects_.push_back(&object); }

void World::QueueDestroy(Component& component) { destroyed_components_.push_back(&component); }

// Opens nothing itself: the address is logged and kept in opened_urls_.
void World::OpenURL(std::string url) {
    log_->Write(LogLevel::Log, "OpenURL " + url);
    opened_urls_.push_back(std::move(url));
}

World::HookId World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // One counter serves all phases, so an id alone is enough to find the hook again.
    HookId id = next_hook_++;
    hooks_[static_cast<size_t>(phase)].push_back({id, std::make_unique<std::function<void()>>(std::move(hook)), false});
    return id;
}

// An id that is unknown or already erased does nothing.
void World::RemoveFrameHook(HookId id) {
    for (auto& list : hooks_) {
        const auto hook = std::find_if(list.begin(), list.end(), [id](const Hook& each) { return each.id == id; });
        if (hook == list.end()) continue;
        if (hooks_running_ == 0) {
            list.erase(hook);
        } else {
            hook->removed = true;
            hooks_removed_ = true;
        }
        return;
    }
}

RoutineHandle World::StartRoutine(Routine routine) { return routines_->Start(std::move(routine), nullptr); }

World::AwakeBatch::AwakeBatch(World& world) : world_(world) { ++world_.awake_batch_depth_; }

World::AwakeBatch::~AwakeBatch() {
    // Batches nest: only the end of the outermost one wakes the components gathered meanwhile.
    if (--world_.awake_batch_depth_ > 0) return;
    std::vector<Component*> pending;
    // Swapped out first, so additions to awake_pending_ during Wake cannot upset the loop.
    pending.swap(world_.awake_pending_);
    for (Component* component : pending) Lifecycle::Wake(*component);
}

}  // namespace engine
