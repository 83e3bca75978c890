// Two Worlds in one process are two devices: each on its own thread, with
// its own statics, stepped in lock-step; a World made after another on the
// same thread starts from the statics' initial values.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::LockStep;
using testing::TempFolder;
using testing::TestWorldOptions;

class Singleton : public Component {
    ENGINE_COMPONENT(Singleton, Component)
    static inline thread_local Singleton* Instance = nullptr;
    int frames = 0;
    void Awake() override { Instance = this; }
    void Update() override { ++frames; }
};

TEST(TwoWorldsTest, EachWorldKeepsItsOwnThreadLocalSingletonsAndClock) {
    TempFolder folder;
    LockStep pair(TestWorldOptions(folder.path(), "host"), TestWorldOptions(folder.path(), "guest"));
    Singleton* host = pair.first().Invoke([] { return &GameObject::Create("Hub").AddComponent<Singleton>(); });
    Singleton* guest = pair.second().Invoke([] {
        World::Current().clock().SetFrameStep(0.5);
        return &GameObject::Create("Hub").AddComponent<Singleton>();
    });
    EXPECT_EQ(Singleton::Instance, nullptr);  // the test thread has none
    EXPECT_EQ(pair.first().Invoke([] { return Singleton::Instance; }), host);
    EXPECT_EQ(pair.second().Invoke([] { return Singleton::Instance; }), guest);

    pair.Step(4);
    EXPECT_EQ(pair.first().Invoke([] { return Singleton::Instance->frames; }), 4);
    EXPECT_EQ(pair.second().Invoke([] { return Singleton::Instance->frames; }), 4);
    EXPECT_FLOAT_EQ(pair.second().Invoke([] { return Time::time(); }), 2.0f);
    EXPECT_NE(pair.first().dataFolder(), pair.second().dataFolder());

    pair.StepSeconds(1.0);  // the host's 60 frames of 1/60 s; the guest runs as many
    EXPECT_EQ(pair.first().Invoke([] { return Time::frameCount(); }), 64);
    EXPECT_EQ(pair.second().Invoke([] { return Time::frameCount(); }), 64);
    EXPECT_TRUE(pair.StepUntil([&] { return pair.second().Invoke([] { return Singleton::Instance->frames; }) == 70; }));
}

TEST(TwoWorldsTest, InvokeCarriesExceptionsBackToTheCaller) {
    TempFolder folder;
    World world(TestWorldOptions(folder.path(), "device", WorldThread::Own));
    EXPECT_THROW(world.Invoke([]() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_EQ(world.Invoke([] { return World::Current().name(); }), "device");
}

WorldLocal<int> started_count{7};

TEST(TwoWorldsTest, WorldLocalValuesBelongToTheirWorld) {
    TempFolder folder;
    started_count = 1;  // no World on the test thread yet: the thread's own value
    {
        World first(TestWorldOptions(folder.path(), "first"));
        EXPECT_EQ(started_count.get(), 7);
        started_count = 8;
        World guest(TestWorldOptions(folder.path(), "guest", WorldThread::Own));
        EXPECT_EQ(guest.Invoke([] { return started_count.get(); }), 7);
        guest.Invoke([] { started_count = 9; });
        EXPECT_EQ(started_count.get(), 8);
    }
    {
        World second(TestWorldOptions(folder.path(), "second"));
        EXPECT_EQ(started_count.get(), 7);
    }
    EXPECT_EQ(started_count.get(), 1);
}

}  // namespace
}  // namespace engine
