// The frame's phase order, game time and the routine waits, stepped on the
// simulated clock; the main loop's pace on it.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::TempFolder;
using testing::TestWorldOptions;

// The recorder's hooks reach the running test's log through this pointer, because AddComponent
// passes them nothing. It has to be set before a PhaseRecorder is added, since Awake already
// writes through it.
std::vector<std::string>* trace = nullptr;

class PhaseRecorder : public Component {
    ENGINE_COMPONENT(PhaseRecorder, Component)
    void Awake() override { trace->push_back("Awake"); }
    void OnEnable() override { trace->push_back("OnEnable"); }
    void Start() override { trace->push_back("Start"); }
    void FixedUpdate() override { trace->push_back("FixedUpdate"); }
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
    void OnDisable() override { trace->push_back("OnDisable"); }
    void OnDestroy() override { trace->push_back("OnDestroy"); }
};

// Has no hooks of its own, so a test that starts routines on it sees nothing but the routines at
// work.
class Runner : public Component {
    ENGINE_COMPONENT(Runner, Component)
};

class FrameLoopTest : public ::testing::Test {
protected:
    // The World is built from the folder's path, so the folder must be declared before it. Reverse
    // destruction then also keeps the folder in place until the World has shut down.
    FrameLoopTest() : world(TestWorldOptions(folder.path())) { trace = &log; }

    // The World goes first: its shutdown still reaches the recorder.
    std::vector<std::string> log;
    TempFolder folder;
    World world;
};

TEST_F(FrameLoopTest, HooksRunInPhaseOrderAndEndOfFrameSeesTheFramesUpdates) {
    GameObject& object = GameObject::Create("recorder");
    object.AddComponent<PhaseRecorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));  // at once, not a frame later

    Runner& runner = object.AddComponent<Runner>();
    // The lambda is a temporary that dies at the end of this statement while the coroutine lives
    // on. It therefore captures nothing; a capture would be read through a dead closure after the
    // first wait.
    runner.StartRoutine([]() -> Routine {
        for (;;) {
            co_await EndOfFrame();
            trace->push_back("EndOfFrame");
        }
    }());
    world.Step();
    // Frame 1 at 1/60 s: no fixed step is due before 0.02 s.
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "EndOfFrame"}));

    log.clear();
    // Frame 2 brings game time to 2/60 = 0.033 s, past the fixed step at 0.02 s but short of the
    // one at 0.04 s, so one FixedUpdate runs, ahead of Update. Start does not come again.
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "EndOfFrame"}));

    log.clear();
    // Destroying disables at once but leaves OnDestroy to the next step, which is why the log is
    // compared both before and after it.
    Destroy(*object.GetComponent<PhaseRecorder>());
    Destroy(object);  // the component was destroyed on its own first: one OnDestroy still
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST_F(FrameLoopTest, FixedStepsFollowGameTimeAtFiftyPerSecond) {
    GameObject::Create("recorder").AddComponent<PhaseRecorder>();
    // Sixty frames of 1/60 s make one game second. With fixed steps due at 0.02, 0.04 and so on,
    // the fiftieth falls at exactly 1.00 s, on the last frame, so a clock that let rounding build
    // up could miss it.
    world.Step(60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedUpdate"), 50);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Update"), 60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(FrameLoopTest, WaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    // The expected frame is the wait divided by the step, rounded up, and at least 1. With 0.1 s
    // frames a wait of 0.25 s is still short at 0.2 and ends at 0.3, on frame 3; a wait of 0 still
    // takes one frame.
    struct Case {
        double frame_step;
        float seconds;
        int expected_frame;
    };
    // Started between frames 0 and 1, at game time 0.
    for (Case c : {Case{1.0 / 60, 0.5f, 30}, Case{0.1, 0.25f, 3}, Case{0.1, 0.0f, 1}, Case{0.3, 0.5f, 2}}) {
        world.clock().SetFrameStep(c.frame_step);
        // The cases share one World whose frame count keeps growing, so the result is measured
        // from here.
        const int start_frame = Time::frameCount();
        int resumed_at = -1;
        Runner& runner = GameObject::Create("waiter").AddComponent<Runner>();
        // Values go in as parameters, which the coroutine copies into its own frame; captures
        // would be gone by the time the wait is over.
        runner.StartRoutine([](float s, int* at) -> Routine {
            co_await Wait(s);
            *at = Time::frameCount();
        }(c.seconds, &resumed_at));
        // The two extra frames let a late resume show up as the wrong frame number and not just as
        // -1.
        world.Step(c.expected_frame + 2);
        EXPECT_EQ(resumed_at - start_frame, c.expected_frame) << "step " << c.frame_step << ", wait " << c.seconds;
    }
}

TEST_F(FrameLoopTest, UntilChecksAtOnceThenOncePerFrame) {
    Runner& runner = GameObject::Create("waiter").AddComponent<Runner>();
    int checks = 0;
    bool ready = true;
    bool passed = false;
    runner.StartRoutine([](int* n, bool* r, bool* p) -> Routine {
        // The condition copies the three pointers, so its count and its answer live in the test's
        // locals, where the test can change the answer between frames.
        co_await Until([=] { ++*n; return *r; });
        *p = true;
    }(&checks, &ready, &passed));
    EXPECT_TRUE(passed);  // no frame needed when the condition already holds
    EXPECT_EQ(checks, 1);

    ready = false;
    passed = false;
    checks = 0;
    runner.StartRoutine([](int* n, bool* r, bool* p) -> Routine {
        co_await Until([=] { ++*n; return *r; });
        *p = true;
    }(&checks, &ready, &passed));
    world.Step(3);
    // One check while the routine starts and one in each of the three frames. The next frame makes
    // the fifth, the one that finds the condition true.
    EXPECT_EQ(checks, 4);
    EXPECT_FALSE(passed);
    ready = true;
    world.Step();
    EXPECT_TRUE(passed);
    EXPECT_EQ(checks, 5);
}

TEST_F(FrameLoopTest, NestedRoutinesRunToTheirEndInsideTheCaller) {
    Runner& runner = GameObject::Create("nested").AddComponent<Runner>();
    // Handed to the outer routine by value below, so the copy in that routine's frame is what gets
    // called.
    auto inner = [](std::vector<std::string>* out) -> Routine {
        out->push_back("inner begins");
        co_await NextFrame();
        out->push_back("inner ends at " + std::to_string(Time::frameCount()));
    };
    // Starting runs the outer routine into the inner one as far as NextFrame, hence "inner begins"
    // before any step. When the inner routine ends, the outer one goes on within the same frame,
    // early enough to catch that frame's EndOfFrame as well.
    RoutineHandle handle = runner.StartRoutine([](auto make_inner, std::vector<std::string>* out) -> Routine {
        co_await make_inner(out);
        out->push_back("outer goes on at " + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        out->push_back("outer ends");
    }(inner, &log));
    EXPECT_EQ(log, (std::vector<std::string>{"inner begins"}));
    EXPECT_TRUE(handle.running());
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"inner begins", "inner ends at 1", "outer goes on at 1", "outer ends"}));
    EXPECT_FALSE(handle.running());
}

TEST_F(FrameLoopTest, RoutinesEndWithTheirObjectOrByHandle) {
    // Each way of ending is a lambda without captures, so it fits a plain function pointer. All
    // take the same three arguments and use the ones they need.
    struct Case {
        const char* how;
        void (*end)(GameObject&, Runner&, RoutineHandle&);
    };
    const Case cases[] = {
        {"destroyed", [](GameObject& o, Runner&, RoutineHandle&) { Destroy(o); }},
        {"deactivated", [](GameObject& o, Runner&, RoutineHandle&) { o.SetActive(false); }},
        {"parent deactivated", [](GameObject& o, Runner&, RoutineHandle&) { o.parent()->SetActive(false); }},
        {"stopped", [](GameObject&, Runner& r, RoutineHandle& h) { r.StopRoutine(h); }},
        {"all stopped", [](GameObject&, Runner& r, RoutineHandle&) { r.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        GameObject& parent = GameObject::Create("parent");
        // The ticker sits below a parent so that one case can switch off the parent and leave the
        // object's own flag alone.
        GameObject& object = GameObject::Create("ticker", &parent);
        Runner& runner = object.AddComponent<Runner>();
        int ticks = 0;
        RoutineHandle handle = runner.StartRoutine([](int* n) -> Routine {
            for (;;) {
                co_await NextFrame();
                ++*n;
            }
        }(&ticks));
        world.Step(2);
        // Two ticks in two frames show that the routine was running before it is ended; without
        // this, the unchanged count afterwards would prove nothing.
        ASSERT_EQ(ticks, 2) << c.how;
        c.end(object, runner, handle);
        world.Step(3);
        EXPECT_EQ(ticks, 2) << c.how;
        EXPECT_FALSE(handle.running()) << c.how;
        Destroy(parent);
    }
}

TEST_F(FrameLoopTest, ARoutineMayDestroyItsOwnObject) {
    GameObject& object = GameObject::Create("self-destroying");
    // The object is gone after the step, so the test asks this reference and not the plain one
    // whether it lives.
    Ref<GameObject> ref(object);
    bool after = false;
    object.AddComponent<Runner>().StartRoutine([](GameObject* o, bool* a) -> Routine {
        co_await NextFrame();
        // The object goes while its own routine is executing. The body still runs on to the next
        // co_await, so the coroutine frame has to outlast this call; from that wait it is not
        // resumed.
        Destroy(*o);
        co_await NextFrame();
        *a = true;  // never reached: the routine ended with its object
    }(&object, &after));
    world.Step(3);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(after);
}

TEST_F(FrameLoopTest, AnExceptionEndsOnlyItsRoutineAndReachesTheLog) {
    Runner& runner = GameObject::Create("thrower").AddComponent<Runner>();
    int survivor_ticks = 0;
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("the download list is empty");
    };
    // The throw happens in the inner routine and passes through co_await into the outer one, which
    // does not catch it and so ends too. The handle belongs to the outer routine.
    RoutineHandle handle = runner.StartRoutine([](auto make) -> Routine { co_await make(); }(failing));
    // Runs on the same Runner as the failing routine, so its three ticks show that neither the
    // component nor the frame was cut short by the exception.
    runner.StartRoutine([](int* n) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*n;
        }
    }(&survivor_ticks));
    world.Step(3);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(survivor_ticks, 3);
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "the download list is empty"));
}

TEST_F(FrameLoopTest, StopwatchesAndDatesReadTheWorldClock) {
    const UtcTime start = std::chrono::sys_days(std::chrono::year(2026) / 12 / 17) + std::chrono::hours(10);
    world.clock().SetUtcNow(start);
    world.clock().SetLocalOffset(std::chrono::hours(-5));
    Stopwatch watch = Stopwatch::StartNew();
    // Thirty frames of 1/60 s are 500 ms. The next thirty pass with the watch stopped, so it stays
    // at 500 while the world's date has moved on by 1000 ms in all.
    world.Step(30);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 500);
    watch.Stop();
    world.Step(30);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 500);
    watch.Restart();
    // Exactly 0 can be expected because the simulated clock stands still between steps.
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);

    EXPECT_EQ(std::chrono::floor<std::chrono::milliseconds>(Time::UtcNow() - start).count(), 1000);
    // Rounds the local time down to its day. 10:00:01 UTC at an offset of -5 hours is 05:00:01 on
    // the same date, which leaves 5 whole hours since midnight.
    const auto local_midnight = std::chrono::floor<std::chrono::days>(Time::LocalNow());
    EXPECT_EQ(std::chrono::year_month_day(local_midnight), std::chrono::year(2026) / 12 / 17);
    EXPECT_EQ(std::chrono::floor<std::chrono::hours>(Time::LocalNow() - local_midnight).count(), 5);
    EXPECT_EQ(FormatRoundTrip(Time::UtcNowDateTime()), "2026-12-17T10:00:01.0000000Z");
    EXPECT_EQ(FormatRoundTrip(Time::LocalNowDateTime()), "2026-12-17T05:00:01.0000000-05:00");
    EXPECT_EQ(FormatGeneral(Time::LocalNowDateTime()), "12/17/2026 5:00:01 AM");  // the World's culture, en-US
}

TEST_F(FrameLoopTest, DispatchedWorkRunsAtTheStartOfTheNextFrame) {
    std::vector<int> order;
    // The worker keeps its own shared pointer to the queue. The posted work touches order from
    // Step on this thread, after the join, so no lock is needed; the recorded 1 means the frame
    // count had already advanced when it ran.
    std::thread worker([queue = world.sharedDispatch(), &order] { queue->Post([&order] { order.push_back(Time::frameCount()); }); });
    worker.join();
    EXPECT_TRUE(order.empty());
    world.Step();
    EXPECT_EQ(order, std::vector<int>{1});
}

// Runs the main loop for `frames` frames; the real seconds they took.
double RunFrames(World& world, int frames) {
    const int64_t until = world.clock().frameCount() + frames;
    // Quits in the end phase of the last wanted frame, so that frame is complete. From frame 0
    // with 600 frames, it asks to quit when the count reaches 600.
    const auto hook = world.AddFrameHook(FramePhase::EndOfFrame, [&] {
        if (world.clock().frameCount() >= until) world.Quit();
    });
    const auto started = std::chrono::steady_clock::now();
    world.RunUntilQuit();
    // The hook refers to locals of this function, so it must be removed before returning.
    world.RemoveFrameHook(hook);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

TEST_F(FrameLoopTest, AHookAddedInItsPhaseWaitsForTheNextFrameAndOneRemovedNoLongerRuns) {
    World::HookId first = 0, third = 0, added = 0;
    // Captures the ids by reference because they are not known yet: each is assigned when
    // AddFrameHook returns, before the step that runs the hook.
    first = world.AddFrameHook(FramePhase::Update, [&] {
        // Removes itself while it runs, and a hook later in the same pass.
        std::string name = "first";
        // The lines after this still use the closure's captures, so the World has to keep a
        // running hook intact until it returns, even once it is removed.
        world.RemoveFrameHook(first);
        world.RemoveFrameHook(third);
        added = world.AddFrameHook(FramePhase::Update, [&] { log.push_back("added"); });
        log.push_back(name);
    });
    const World::HookId second = world.AddFrameHook(FramePhase::Update, [&] { log.push_back("second"); });
    third = world.AddFrameHook(FramePhase::Update, [&] { log.push_back("third"); });
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    world.Step();
    // The hook added during the last pass now runs, behind the older one: hooks keep the order in
    // which they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"second", "added"}));
    world.RemoveFrameHook(second);
    world.RemoveFrameHook(added);
    log.clear();
    world.Step();
    EXPECT_TRUE(log.empty());
}

TEST(MainLoop, OnTheSimulatedClockFramesRunBackToBackUnlessAnExchangeIsInFlight) {
    TempFolder folder;
    {
        World world(TestWorldOptions(folder.path()));
        // Ten game seconds: far less than ten real ones, even on a busy machine.
        EXPECT_LT(RunFrames(world, 600), 5.0);
        EXPECT_NEAR(world.clock().time(), 10.0, 1e-6);
        EXPECT_FALSE(world.exchanges().waitUntil()) << "a test that steps frames must not wait";
    }
    // The block above has already ended the first World, so the two do not exist at the same time.
    World world(TestWorldOptions(folder.path()));
    // Half a second at the target rate of 60.
    world.exchanges().Begin();
    // Thirty frames at 60 per second need 0.5 s; the bound leaves some slack for timer precision.
    // There is no upper bound, since a busy machine may take longer. Game time still moves by
    // exactly 30 steps.
    EXPECT_GE(RunFrames(world, 30), 0.45);
    EXPECT_NEAR(world.clock().time(), 0.5, 1e-6);
    world.exchanges().End();
}

}  // namespace
}  // namespace engine
