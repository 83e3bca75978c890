// The asset loader: shared loads per key, consumers, release passes, failed
// loads, and the split of text files into lines.
#include "framework/ResourceControl.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

// The full key under which the loader keeps the sprite for the short name "alpaca". The tests pass
// the short name to the loader and use this key to look into the asset store and the loader's own
// tables, so it has to match the key the loader builds, letter for letter.
constexpr const char* kRewardKey = "Assets/Images/RewardIcons/alpaca.png";

// Runs the loader inside a started game world. Loads finish as the world steps, so a test can act
// while a load is running by not stepping, and then step to let it arrive.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        resources = ResourceControl::Instance.get();
        ASSERT_NE(resources, nullptr);
    }

    engine::Ref<engine::Image> NewImage(const char* name) {
        // The object starts inactive, so a test can tell that the arriving sprite switched it on.
        auto& object = engine::GameObject::CreateUI(name);
        object.SetActive(false);
        return object.AddComponent<engine::Image>();
    }

    // Asks the store rather than the loader, so the checks see the holds really taken and not just
    // the loader's bookkeeping.
    int Holds(const char* key) { return engine::AssetStore::Current()->HoldCount(key); }

    testing::GameWorld game;
    ResourceControl* resources = nullptr;
};

TEST_F(ResourceTest, ConsumersOfOneKeyShareOneLoad) {
    auto first = NewImage("first");
    auto second = NewImage("second");
    resources->AssignRewardSprite("alpaca", first);
    // No frame has passed since the first request, so this one joins a load that is still running.
    // Two consumers must still add up to one hold.
    resources->AssignRewardSprite("alpaca", second);
    EXPECT_EQ(Holds(kRewardKey), 1);
    ASSERT_TRUE(game.StepUntil([&] { return second->sprite != nullptr; }, 10));
    // The wait above ended with a sprite on the second image, so equality also proves that the
    // first image received one.
    EXPECT_EQ(first->sprite, second->sprite);
    // A reward icon shows its image when it arrives.
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(resources->sprites.consumers.at(first), kRewardKey);
    EXPECT_EQ(resources->sprites.consumers.at(second), kRewardKey);
}

TEST_F(ResourceTest, ReleasePassDropsWhatNoLiveConsumerUses) {
    auto image = NewImage("icon");
    resources->AssignRewardSprite("alpaca", image);
    ASSERT_TRUE(game.StepUntil([&] { return image->sprite != nullptr; }, 10));
    // A pass run by hand while the image is alive must leave the hold alone.
    resources->GenericDeloadUnused(resources->sprites);
    EXPECT_EQ(Holds(kRewardKey), 1);  // still on show

    // Nothing tells the loader that this image is gone. The next pass has to notice by itself that
    // the consumer is no longer alive.
    engine::Destroy(image->gameObject());
    resources->GenericDeloadUnused(resources->sprites);
    EXPECT_EQ(Holds(kRewardKey), 0);
    // The loader's entry goes together with the hold in the store.
    EXPECT_EQ(resources->sprites.loaded_or_midLoad.count(kRewardKey), 0u);
    // The probe keeps its own key: its image lives on.
    EXPECT_EQ(resources->sprites.loaded_or_midLoad.count(std::string(ResourceControl::probe_key)), 1u);
}

TEST_F(ResourceTest, ALoadStillRunningIsNeverReleased) {
    auto image = NewImage("icon");
    resources->AssignRewardSprite("alpaca", image);
    // Destroyed before any step, so the load has started but has no live consumer when the first
    // pass runs.
    engine::Destroy(image->gameObject());
    resources->GenericDeloadUnused(resources->sprites);
    EXPECT_EQ(Holds(kRewardKey), 1);
    game.world().Step(2);  // arrives for a consumer that is gone: nothing happens
    // The load has ended by now, so the same pass that had to spare it before releases it.
    resources->GenericDeloadUnused(resources->sprites);
    EXPECT_EQ(Holds(kRewardKey), 0);
}

TEST_F(ResourceTest, PeriodicPassesReleaseUnusedSprites) {
    auto image = NewImage("icon");
    resources->AssignRewardSprite("alpaca", image);
    ASSERT_TRUE(game.StepUntil([&] { return image->sprite != nullptr; }, 10));
    engine::Destroy(image->gameObject());
    // The first sprite pass comes 50 s after the loader started.
    ASSERT_TRUE(game.StepUntil([&] { return Holds(kRewardKey) == 0; }, 60 * 60));
    // Rules out a release before the first scheduled pass.
    EXPECT_GE(game.world().clock().time(), 50.0);
}

TEST_F(ResourceTest, AFailedLoadIsLoggedAndForgotten) {
    auto image = NewImage("missing");
    resources->AssignButtonSprite("no such animal", image, {});
    game.world().Step(2);
    // The name becomes the file name in the button folder, spaces included.
    const std::string key = "Assets/Images/ButtonGraphics/no such animal.png";
    // The failed key is dropped from the table, so it does not stay listed as loaded or loading.
    EXPECT_EQ(resources->sprites.loaded_or_midLoad.count(key), 0u);
    const auto pending = testing::GameWorld::PendingErrorLines();
    ASSERT_FALSE(pending.empty());
    EXPECT_NE(pending.back().find(" ... could not load (" + key + ")"), std::string::npos) << pending.back();
    EXPECT_EQ(image->sprite, nullptr);
}

TEST_F(ResourceTest, BlockingLoads) {
    EXPECT_EQ(resources->LoadSpriteSynchronously(""), nullptr);
    EXPECT_EQ(resources->LoadSpriteSynchronously("   "), nullptr);
    EXPECT_NE(resources->LoadSpriteSynchronously("Images/ButtonGraphics/alpaca"), nullptr);
    // Same tail as the path above, but reached by climbing out through "..": the result is null.
    EXPECT_EQ(resources->LoadSpriteSynchronously("../assets/Images/ButtonGraphics/alpaca"), nullptr);
    EXPECT_NE(resources->LoadTemplateSynchronously("Assets/WindowTemplates/Popup - Updates.template"), nullptr);

    bool exists = false;
    // The call on the left of && finishes before exists is read, so the flag tested here is the
    // one this call has written. The next line then checks the flag by itself.
    EXPECT_FALSE(resources->GetTextFileLines("Languages/German.txt", exists).empty() && exists);
    EXPECT_FALSE(exists);
    const auto lines = resources->GetTextFileLines("Languages/French.txt", exists);
    EXPECT_TRUE(exists);
    // Stops the test here if the file is too short, since the checks below index into the vector.
    ASSERT_GE(lines.size(), 3u);
    // CR and LF split separately, so where lines end in CR LF an empty piece follows each text.
    // The second phrase is then at index 2, not 1.
    EXPECT_EQ(lines[0], "OKAY");
    EXPECT_EQ(lines[1], "");  // between CR and LF
}

TEST(ResourceLines, SplitKeepsEveryPiece) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // There is one piece more than there are separators. "a\r\nb\n" has three (CR, LF, LF) and
    // gives four pieces: "a", the empty one between CR and LF, "b", and the empty one after the
    // last LF.
    const Case cases[] = {
        {"a\r\nb\n", {"a", "", "b", ""}},
        {"a\rb", {"a", "b"}},
        {"", {""}},
        {"\n\n", {"", "", ""}},
        {"one line", {"one line"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceControl::SplitTextFileLines(c.text), c.lines) << c.text;
    }
}

}  // namespace
}  // namespace zorbel
