// The persistent services object's start-up beside the hub's, and its lock.
#include "services/PersistentServicesStartup.h"

#include "core/MainController.h"
#include "engine/scene/GameObject.h"
#include "framework/ResourceControl.h"
#include "services/AdvertControl.h"
#include "services/AdvertsMediation.h"
#include "services/AdvertsSecondary.h"
#include "services/PersistentContent.h"
#include "services/RateAppControl.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

// Each call makes a further object of the same name with its own set of components, so a test
// decides through persistent_instances_set whether the new object counts as the first or as a
// duplicate.
engine::GameObject& MakeServicesObject() {
    auto& object = engine::GameObject::Create("Persistent Services");
    object.AddComponent<PersistentContent>();
    object.AddComponent<AdvertControl>();
    object.AddComponent<AdvertsMediation>();
    object.AddComponent<AdvertsSecondary>();
    object.AddComponent<RateAppControl>();
    object.AddComponent<PersistentServicesStartup>();
    return object;
}

class ServicesTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    // The world's options take the folder's path, so the folder is declared first: it exists
    // before the world is built and goes only after the world is destroyed.
    engine::World world{engine::testing::TestWorldOptions(folder.path())};
};

TEST_F(ServicesTest, BindsOnlyOnceTheHubHookedTheErrorLog) {
    MakeServicesObject();
    world.StepSeconds(2);
    EXPECT_FALSE(PersistentServicesStartup::persistent_instances_set);
    EXPECT_FALSE(AdvertControl::Instance.alive());

    // No hub runs in this world, so the test raises the hub's static flag itself. The two seconds
    // before it show that time alone does not bind the instances.
    MainController::error_log_ready = true;
    world.Step(2);
    EXPECT_TRUE(PersistentServicesStartup::persistent_instances_set);
    EXPECT_TRUE(PersistentContent::Instance.alive());
    EXPECT_TRUE(AdvertControl::Instance.alive());
    EXPECT_TRUE(AdvertsMediation::Instance.alive());
    EXPECT_TRUE(AdvertsSecondary::Instance.alive());
    EXPECT_TRUE(RateAppControl::Instance.alive());
}

// The flag is set before the object exists, so the only object built here already counts as the
// second copy. That AdvertControl::Instance stays empty shows the copy went without binding itself
// first.
TEST_F(ServicesTest, ASecondCopyRemovesItself) {
    PersistentServicesStartup::persistent_instances_set = true;
    // A Ref can still be asked alive() once the object is destroyed, where the plain reference
    // would dangle.
    engine::Ref<engine::GameObject> copy = MakeServicesObject();
    world.Step();
    EXPECT_FALSE(copy.alive());
    EXPECT_FALSE(AdvertControl::Instance.alive());
}

TEST_F(ServicesTest, MulticastLockIsTakenOnceOnAndroidOnly) {
    auto& object = MakeServicesObject();
    auto* content = object.GetComponent<PersistentContent>();
    content->TryGetMulticastLock();
    EXPECT_FALSE(world.multicastLock().held);  // not a phone

    // The platform changes on the same component after a refused call, so the refusal must not be
    // remembered. Two calls then leave acquire_count at 1.
    world.device().platform = engine::PlatformKind::Android;
    content->TryGetMulticastLock();
    content->TryGetMulticastLock();
    EXPECT_TRUE(world.multicastLock().held);
    EXPECT_EQ(world.multicastLock().acquire_count, 1);
}

}  // namespace
}  // namespace zorbel
