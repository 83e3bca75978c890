#pragma once
// One device: its scenes, clock, random, key-value store, folders, settings
// and log. A World runs on its own thread (or, for a single-World test, on the
// thread that made it); all of its objects live on that thread, and the
// game's statics are `WorldLocal` values (a handle to an object dies with the
// object), so two Worlds in one process, or one after the other on a thread,
// are independent devices.
#include "engine/core/Device.h"
#include "engine/core/DispatchQueue.h"
#include "engine/core/Exchanges.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ReadableChanges.h"
#include "engine/core/Time.h"
#include "engine/core/WorldLocal.h"
#include "engine/scene/Routine.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class KeyValueStore;
class Scene;
class SceneManager;

// The frame in order. Hooks (animation, layout, transfers) run at the start of their phase.
enum class FramePhase {
    Idle,         // between frames
    BeginFrame,   // dispatch queue, pending scene loads, polling hooks
    Start,        // Start of components new since the last frame
    FixedUpdate,  // the fixed steps due, 0.02 s each
    Update,
    Routines,     // routines waiting for the next frame, for seconds or for a condition
    LateUpdate,
    Animation,    // clip sampling and clip events
    Layout,       // text sizes and rect layout
    EndOfFrame,   // routines waiting for the end of the frame
    Destroy,      // deferred destroys: OnDestroy, then memory
};

enum class WorldThread { Own, Caller };

struct WorldOptions {
    std::string name = "World";
    WorldThread thread = WorldThread::Own;
    // Empty: $XDG_DATA_HOME/<app_folder> and $XDG_CACHE_HOME/<app_folder>.
    std::filesystem::path data_folder;
    std::filesystem::path cache_folder;
    std::string app_folder = "zorbel";
    bool simulated_clock = true;
    double frame_step = 1.0 / 60.0;  // simulated clock only
    int target_frame_rate = 60;       // RunUntilQuit's pace
    // Seeds the engine random and the SeedSource; default: both from the clock.
    std::optional<uint32_t> random_seed;
    std::optional<UtcTime> utc_now;
    std::optional<std::chrono::seconds> local_offset;
    DeviceSettings device;
    bool log_to_stderr = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World of the calling thread.
    static World& Current();
    static World* TryCurrent();

    // Runs `work` on the World's thread and waits for it; its exception comes back out.
    template <class F>
    auto Invoke(F&& work) -> decltype(work());
    // Runs `frames` frames (on the World's thread).
    void Step(int frames = 1);
    // The same without waiting: two Worlds stepped so run their frames side by side.
    std::future<void> StepAsync(int frames = 1);
    // Runs frames until game time has moved on by at least `seconds`.
    void StepSeconds(double seconds);
    // The game's main loop, until Quit. On the real clock it runs at the target
    // frame rate. On the simulated clock (the front end's fast clock) frames
    // run back to back, each a frame step of game time, and keep the target
    // rate only while an exchange is in flight (see Exchanges). Work sent with
    // Invoke from other threads runs between its frames.
    void RunUntilQuit();
    void SetTargetFrameRate(int fps) { options_.target_frame_rate = fps; }
    void Quit() { quit_requested_ = true; }
    bool quitRequested() const { return quit_requested_; }

    const WorldOptions& options() const { return options_; }
    const std::string& name() const { return options_.name; }
    Clock& clock() { return clock_; }
    EngineLog& log() { return *log_; }
    std::shared_ptr<EngineLog> sharedLog() const { return log_; }
    RandomGenerator& random() { return random_; }
    SeedSource& seeds() { return seeds_; }
    Exchanges& exchanges() { return *exchanges_; }
    // For the clients that count what they have in flight, which may outlive the World.
    std::shared_ptr<Exchanges> sharedExchanges() const { return exchanges_; }
    KeyValueStore& prefs() { return *prefs_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    DispatchQueue& dispatch() { return *dispatch_; }
    // For worker threads that may outlive a frame (never the World itself).
    std::shared_ptr<DispatchQueue> sharedDispatch() const { return dispatch_; }
    const std::filesystem::path& dataFolder() const { return data_folder_; }
    const std::filesystem::path& cacheFolder() const { return cache_folder_; }
    DeviceSettings& device() { return options_.device; }
    // The values of every WorldLocal for this World.
    detail::WorldLocalStore& locals() { return locals_; }

    void OpenURL(std::string url);
    const std::vector<std::string>& openedUrls() const { return opened_urls_; }
    MulticastLockRecord& multicastLock() { return multicast_lock_; }

    using HookId = uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);
    FramePhase phase() const { return phase_; }

    // A routine owned by the World itself (services, tests): stops only by handle.
    RoutineHandle StartRoutine(Routine routine);

    // Changes whenever an object is created, destroyed, moved, reordered or
    // (de)activated, or a component added or destroyed: what is computed from
    // the hierarchy may be kept until it changes.
    uint64_t hierarchyVersion() const { return hierarchy_version_; }
    void HierarchyChanged() {
        ++hierarchy_version_;
        ReadableChanges::Note();
    }

    // While a batch is open, new components wait for Awake and OnEnable
    // until it closes, so a tree being built sees all of itself when it wakes.
    class AwakeBatch {
    public:
        explicit AwakeBatch(World& world);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        World& world_;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend struct Lifecycle;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    void ThreadMain();
    void StopThread();
    void RunQueued();
    void Post(std::function<void()> work);
    // Runs `work` on the World's thread from another and waits; its exception comes back out.
    void InvokeOnOwnThread(const std::function<void()>& work);
    void Initialise();
    void Shutdown();
    void Frame();
    void Frame(std::chrono::steady_clock::time_point now);
    void RunHooks(FramePhase phase);
    void RunStarts();
    void FlushDestroyed();

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component& component);
    // After a component started or stopped running, or died: the per-frame lists follow.
    void RunningChanged(Component& component);
    void JoinHookLists(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);

    WorldOptions options_;
    Clock clock_;
    std::shared_ptr<EngineLog> log_;
    RandomGenerator random_;
    SeedSource seeds_;
    std::shared_ptr<Exchanges> exchanges_ = std::make_shared<Exchanges>();
    std::shared_ptr<DispatchQueue> dispatch_;
    std::filesystem::path data_folder_;
    std::filesystem::path cache_folder_;
    std::unique_ptr<KeyValueStore> prefs_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::string> opened_urls_;
    MulticastLockRecord multicast_lock_;
    detail::WorldLocalStore locals_;
    FramePhase phase_ = FramePhase::Idle;
    std::atomic<bool> quit_requested_ = false;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    // Per hook, the running components whose type has it, in creation order.
    struct HookLists;
    std::unique_ptr<HookLists> hook_lists_;
    uint64_t next_component_order_ = 0;
    uint64_t hierarchy_version_ = 0;
    std::vector<Component*> awake_pending_;
    int awake_batch_depth_ = 0;
    std::vector<GameObject*> destroyed_objects_;
    std::vector<Component*> destroyed_components_;
    std::vector<std::unique_ptr<Component>> retired_;

    // Each phase's hooks in the order they were added. A hook removed while
    // hooks run stays, skipped, until the pass is over: the running one may be
    // removing itself.
    struct Hook {
        HookId id;
        std::unique_ptr<std::function<void()>> run;
        bool removed;
    };
    std::array<std::vector<Hook>, static_cast<size_t>(FramePhase::Destroy) + 1> hooks_;
    int hooks_running_ = 0;
    bool hooks_removed_ = false;
    HookId next_hook_ = 1;

    // The World's own thread and the work posted to it.
    std::thread thread_;
    std::thread::id thread_id_;
    std::mutex queue_mutex_;
    std::condition_variable queue_signal_;
    std::vector<std::function<void()>> queue_;
    bool stopping_ = false;
    World* previous_current_ = nullptr;
};

// The current World's key-value store (the player's preferences).
inline KeyValueStore& Prefs() { return World::Current().prefs(); }

template <class F>
auto World::Invoke(F&& work) -> decltype(work()) {
    using R = decltype(work());
    if (std::this_thread::get_id() == thread_id_) return work();
    // The hand-over to the World's thread is one function for every caller
    // (a task and its future, instantiated per caller, weighed on every
    // file that invokes); only the result's slot is per type.
    if constexpr (std::is_void_v<R>) {
        InvokeOnOwnThread([&] { work(); });
    } else if constexpr (std::is_reference_v<R>) {
        std::remove_reference_t<R>* result = nullptr;
        InvokeOnOwnThread([&] { result = &work(); });
        return static_cast<R>(*result);
    } else {
        std::optional<R> result;
        InvokeOnOwnThread([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

}  // namespace engine
