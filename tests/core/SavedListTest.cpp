/*
 * The list builder and the cache are tested purely in memory, without a store or a data folder.
 * The list tests join a set of file ids with index entries that only partly overlap, so that
 * sorting, searching and the handling of unmatched ids show in one short result. The cache tests
 * fill it to its capacity of 40 and then follow which entry leaves, and whether its picture is
 * really freed.
 */
#include "core/SavedAnimalCache.h"
#include "core/SavedList.h"

#include "engine/graphics/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using Ids = std::vector<std::string>;

// The day must exist in May 2024, since the parsed date is dereferenced directly.
animal_quick_facts Facts(int32_t id, int32_t stars, int32_t level, int day, std::string a, std::string b, std::string name) {
    animal_quick_facts facts;
    facts.animal_id = id;
    facts.stars = stars;
    facts.level = level;
    facts.date_saved = *engine::DateTime::FromParts(2024, 5, day);
    facts.animal_a = std::move(a);
    facts.animal_b = std::move(b);
    facts.animal_Name = std::move(name);
    return facts;
}

class SavedListTest : public ::testing::Test {
protected:
    // Ids 4 and 9 share seven stars, and 4 is set first; the expected order of ties rests on this
    // sequence.
    SavedListTest() {
        // In index order; saved on the day given.
        index.Set(Facts(4, 7, 1, 10, "bobcat", "eagle", "Skyclaw"));
        index.Set(Facts(2, 3, 5, 12, "cat", "dog", "Woofmeow"));
        index.Set(Facts(9, 7, 2, 11, "whale", "bee", "BUZZCATFISH"));
        index.Set(Facts(5, 9, 3, 9, "owl", "snail", "Slowl"));
        index.Set(Facts(30, 1, 1, 1, "gone", "gone", "No file"));
    }

    Ids List(std::string_view sort_by, std::string_view phrase = "") const {
        return BuildSavedCreatureList(files, index, sort_by, phrase);
    }

    QuickFactsIndex index;
    // Listing order; 8 and 6 have no entry, 30 no file.
    std::vector<int32_t> files = {2, 4, 5, 8, 9, 6};
};

TEST_F(SavedListTest, SortOrdersKeepTiesInIndexOrderAndPutUnindexedFilesLast) {
    struct Case {
        const char* sort_by;
        Ids order;
    };
    // An empty or unknown sort falls back to newest. The tied ids 4 and 9 keep their order in both
    // star sorts, so least_stars is not simply most_stars reversed. Files 8 and 6 close every list
    // in listing order.
    const Case cases[] = {
        {"newest", {"2", "9", "4", "5", "8", "6"}},
        {"", {"2", "9", "4", "5", "8", "6"}},
        {"name", {"2", "9", "4", "5", "8", "6"}},
        {"oldest", {"5", "4", "9", "2", "8", "6"}},
        {"most_stars", {"5", "4", "9", "2", "8", "6"}},
        {"least_stars", {"2", "4", "9", "5", "8", "6"}},
        {"highest_level", {"2", "5", "9", "4", "8", "6"}},
        {"lowest_level", {"4", "9", "5", "2", "8", "6"}},
    };
    for (const Case& c : cases) EXPECT_EQ(List(c.sort_by), c.order) << c.sort_by;
}

TEST_F(SavedListTest, SearchTrimsIgnoresCaseAndLeavesOutUnindexedFiles) {
    // Ids 4 and 9 have seven stars and 2 has three, so matches still follow the chosen sort. The
    // phrase may match either an animal or the name.
    EXPECT_EQ(List("most_stars", "  cat  "), (Ids{"4", "9", "2"})) << "bobcat, a name in capitals, cat";
    EXPECT_EQ(List("newest", "EAGLE"), (Ids{"4"}));
    EXPECT_EQ(List("newest", "zebra"), Ids{});
    EXPECT_EQ(List("newest", " \t "), List("newest")) << "a blank phrase searches nothing";
    EXPECT_EQ(List("newest", "gone"), Ids{}) << "an entry without its file is never listed";
}

TEST(SavedAnimalCache, EvictsTheLeastRecentlyUsedThatMayGo) {
    SavedAnimalCache cache;
    // Forty entries fill the cache exactly, so nothing is evicted yet.
    for (int i = 0; i < 40; ++i) cache.Add(std::to_string(i), {}, nullptr);
    // Keys 0, 1 and 2 are on screen.
    auto may_evict = [](const std::string& key) { return key != "0" && key != "1" && key != "2"; };
    // Add returns the evicted key. Keys 0 to 2 are older but refused, so 3 goes.
    EXPECT_EQ(cache.Add("40", {}, may_evict), "3");
    EXPECT_EQ(cache.size(), 40u);
    cache.Bump("4");
    EXPECT_EQ(cache.Add("41", {}, may_evict), "5") << "a bumped entry is the most recently used";
    EXPECT_EQ(cache.entries().back().key, "41");
    // Entries run from least to most recently used, so the bumped key stands just before the
    // newest.
    EXPECT_EQ(cache.entries()[cache.size() - 2].key, "4");
    // Nothing may go: the cache grows past its capacity.
    EXPECT_EQ(cache.Add("42", {}, [](const std::string&) { return false; }), "");
    EXPECT_EQ(cache.size(), 41u);
}

TEST(SavedAnimalCache, DroppingAnEntryLetsGoOfItsPictureAndTexture) {
    SavedAnimalCache cache;
    std::weak_ptr<engine::Sprite> sprite;
    std::weak_ptr<engine::Texture2D> texture;
    // Only weak pointers stay behind here, so once the returned holder is moved into the cache,
    // expiry tells whether the cache has let go.
    auto holder = [&](int side) {
        auto made = engine::Sprite::Create(std::make_shared<engine::Texture2D>(side, side));
        sprite = made;
        texture = made->texture();
        return AnimalImageStatsPair(made, {}, {}, 3);
    };
    cache.Add("3", holder(2), nullptr);
    ASSERT_FALSE(sprite.expired());
    cache.Remove("3");
    EXPECT_TRUE(sprite.expired());
    EXPECT_TRUE(texture.expired());

    // These are 41 additions, and the last evicts key 0, the only one with a picture.
    for (int i = 0; i <= 40; ++i) cache.Add(std::to_string(i), i == 0 ? holder(4) : AnimalImageStatsPair{}, nullptr);
    EXPECT_FALSE(cache.Contains("0"));
    EXPECT_TRUE(texture.expired()) << "evicted";
    cache.Add("x", holder(8), nullptr);
    cache.RemoveAll();
    EXPECT_TRUE(texture.expired());
    EXPECT_FALSE(cache.Remove("x"));
}

}  // namespace
}  // namespace zorbel
