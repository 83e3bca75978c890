// The recent results of a run: three regular results at most, most recently
// used first, each with its own numbered copy of the result video.
#include "content/ShinyHunterCache.h"

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, cache and log. The folder is declared before the result
// video's path and the cache because both are initialised from it.
class ShinyHunterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "ShinyHunterVid").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(result_video, std::string_view("the current result's video")).ok());
    }

    // The stand-alone values matter little; the pair, the picture and the source video are what
    // the tests look at. The result is false when nothing was added, and the cache's messages end
    // up in log.
    bool Add(const std::string& a, const std::string& b, std::shared_ptr<engine::Sprite> sprite = nullptr) {
        CreatureStats stats;
        stats.Set("Name", a + b);
        return cache.Add({std::move(sprite), stats, {1, 2}, a, b, ""}, result_video, [&](std::string line) {
            log.push_back(std::move(line));
        });
    }

    // Lists the pairs from front to back, so the most recently used one comes first.
    std::vector<std::string> Pairs() const {
        std::vector<std::string> pairs;
        for (const auto& entry : cache.entries()) pairs.push_back(entry.animal_a + "+" + entry.animal_b);
        return pairs;
    }

    fs::path Copy(int n) const { return cache.folder() / ("shiny_vid_" + std::to_string(n) + ".mp4"); }

    engine::testing::TempFolder folder;
    fs::path result_video = folder.path() / "temp_result_video.mp4";
    ShinyHunterCache cache{folder.path() / "ShinyHunterVid"};
    std::vector<std::string> log;
};

TEST_F(ShinyHunterCacheTest, KeepsTheThreeMostRecentAndReusesTheDroppedCopysNumber) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // The picture is moved into the cache and only a weak pointer stays here, so it expires as
    // soon as the cache lets go of it. A shared pointer kept in the test would hide a picture that
    // is never released.
    std::weak_ptr<engine::Sprite> first_picture;
    {
        auto sprite = engine::Sprite::Create(texture, glm::vec2(0.5f, 0.5f));
        first_picture = sprite;
        ASSERT_TRUE(Add("p", "1", std::move(sprite)));
    }
    ASSERT_TRUE(Add("q", "1"));
    ASSERT_TRUE(Add("r", "1"));
    EXPECT_EQ(cache.entries().front().video_url, Copy(3).string());
    // The fourth result gets copy 4, since 1 to 3 are still taken when it is added. Only then is
    // p, the last in the list, dropped together with copy 1.
    ASSERT_TRUE(Add("s", "1"));
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"s+1", "r+1", "q+1"}));
    EXPECT_FALSE(fs::exists(Copy(1))) << "the dropped entry's copy goes";
    EXPECT_TRUE(first_picture.expired()) << "and its picture with it";
    EXPECT_EQ(log.back(), "trimmed one from cache. cache size now 3");

    // Asking again moves an entry to the front, in either order of the pair.
    ASSERT_NE(cache.Find("1", "q"), nullptr);
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"q+1", "s+1", "r+1"}));
    // Finding q moved it from last place to the front, so this addition pushes out r and not q.
    // Number 1 has been free since p went and is the smallest one available.
    ASSERT_TRUE(Add("t", "1"));
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"t+1", "q+1", "s+1"}));
    EXPECT_EQ(cache.entries().front().video_url, Copy(1).string()) << "number 1 was free again";
    EXPECT_EQ(engine::ReadAllText(Copy(1)).value(), "the current result's video");
}

TEST_F(ShinyHunterCacheTest, APairIsKeptOnceAndAFailedCopyKeepsNothing) {
    ASSERT_TRUE(Add("cat", "dog"));
    // The reversed pair counts as the same pair and is refused.
    EXPECT_FALSE(Add("dog", "cat"));
    EXPECT_EQ(log.back(), "don't cache: already exists!");
    // With the source video gone the copy cannot be made. The new pair must then leave no entry
    // behind, and the earlier one stays.
    ASSERT_TRUE(engine::DeleteFile(result_video).ok());
    EXPECT_FALSE(Add("bat", "bee"));
    EXPECT_EQ(cache.entries().size(), 1u);
    EXPECT_EQ(cache.Find("bat", "bee"), nullptr);
}

// These files are put in the folder without going through Add, so the next number depends on what
// lies on disk and not on the cache's entries. 1, 2 and 4 are taken, whatever the case of the
// name, which leaves 3.
TEST_F(ShinyHunterCacheTest, TheSmallestFreeNumberCountsNamesInAnyCase) {
    for (const char* name : {"shiny_vid_1.mp4", "SHINY_VID_2.MP4", "shiny_vid_4.mp4", "shiny_vid_x.mp4", "other.mp4"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(cache.folder() / name, std::string_view("v")).ok());
    }
    EXPECT_EQ(cache.GetUniqueShinyVideoFileName(), "shiny_vid_3.mp4");
    EXPECT_EQ(ShinyVideoNumber("Shiny_Vid_7.Mp4"), 7);
    EXPECT_EQ(ShinyVideoNumber("shiny_vid_.mp4"), std::nullopt);
    // Eleven digits do not fit a 32-bit int, so the name counts as having no number instead of
    // wrapping round to a wrong one.
    EXPECT_EQ(ShinyVideoNumber("shiny_vid_99999999999.mp4"), std::nullopt);
}

}  // namespace
}  // namespace zorbel
