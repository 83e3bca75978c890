// The key-value store across World restarts, and a prefs file that cannot be read.
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using testing::TempFolder;
using testing::TestWorldOptions;

TEST(KeyValueStoreTest, ValuesSurviveARestartOfTheWorld) {
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    {
        World world(options);
        PlayerPrefs::SetInt("age_gate", 13);
        PlayerPrefs::SetFloat("volume", 0.25f);
        PlayerPrefs::SetString("unlocked_black hole", "yes \xE2\x9C\x93");
        PlayerPrefs::SetFloat("progress", std::numeric_limits<float>::quiet_NaN());  // a 0/0 the game did not guard
        PlayerPrefs::SetString("name", "broken \xC3");
        PlayerPrefs::SetInt("deleted", 1);
        PlayerPrefs::DeleteKey("deleted");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("after_save", 7);  // written when the World shuts down
    }
    World world(options);
    EXPECT_EQ(PlayerPrefs::GetInt("age_gate"), 13);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("unlocked_black hole"), "yes \xE2\x9C\x93");
    EXPECT_EQ(PlayerPrefs::GetInt("after_save"), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("progress"));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "broken \xEF\xBF\xBD");
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
    EXPECT_EQ(PlayerPrefs::GetInt("deleted", -1), -1);
    // Absent differs from zero, and a key of another type reads as its default.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetString("age_gate", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 3), 3);
}

TEST(KeyValueStoreTest, AnUnreadableFileIsKeptAsideAndDefaultsAreUsed) {
    for (const char* contents : {"{\"age_gate\": 13", "[1, 2]", ""}) {
        TempFolder folder;
        const WorldOptions options = TestWorldOptions(folder.path());
        ASSERT_TRUE(CreateDirectories(options.data_folder));
        ASSERT_TRUE(WriteFileAtomic(options.data_folder / "prefs.json", std::string_view(contents)));
        {
            World world(options);
            EXPECT_FALSE(PlayerPrefs::HasKey("age_gate")) << contents;
            EXPECT_TRUE(world.log().Contains(LogLevel::Error, "prefs.corrupt-1.json")) << contents;
            PlayerPrefs::SetInt("fresh", 1);
        }
        Result<std::string> kept = ReadAllText(options.data_folder / "prefs.corrupt-1.json");
        ASSERT_TRUE(kept.ok()) << contents;
        EXPECT_EQ(*kept, contents);
        World world(options);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1) << contents;
    }
}

// One odd value costs its own key, never the player's other settings: each is
// dropped with a log line naming it, the file as it was is copied aside once,
// and the next save writes the store without them.
TEST(KeyValueStoreTest, AValueOfAnotherKindOrRangeDropsThatKeyAlone) {
    const std::string contents = R"({
        "music_disabled": 1, "lang": "french", "volume": 0.5, "lowest": -2147483648,
        "show_error_log": true, "beyond_32_bits": 4294967296, "all_ones": 18446744073709551615,
        "below_32_bits": -2147483649, "list": [1], "nested": {"a": 1}, "beyond_a_float": 1e300
    })";
    const char* dropped[] = {"show_error_log", "beyond_32_bits", "all_ones", "below_32_bits",
                             "list", "nested", "beyond_a_float"};
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    ASSERT_TRUE(CreateDirectories(options.data_folder));
    ASSERT_TRUE(WriteFileAtomic(options.data_folder / "prefs.json", contents));
    {
        World world(options);
        EXPECT_EQ(PlayerPrefs::GetInt("music_disabled"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("lang"), "french");
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("lowest"), std::numeric_limits<int32_t>::min());
        for (const char* key : dropped) {
            EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
            EXPECT_TRUE(world.log().Contains(LogLevel::Error, "\"" + std::string(key) + "\"")) << key;
        }
        EXPECT_EQ(PlayerPrefs::GetInt("all_ones", 7), 7);
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, "prefs.corrupt-1.json"));
    }
    EXPECT_EQ(ReadAllText(options.data_folder / "prefs.corrupt-1.json").value(), contents);
    World world(options);
    EXPECT_EQ(PlayerPrefs::GetInt("music_disabled"), 1);
    EXPECT_FALSE(world.log().Contains(LogLevel::Error, "dropped")) << "the saved file is clean";
    EXPECT_FALSE(FileExists(options.data_folder / "prefs.corrupt-2.json"));
}

TEST(KeyValueStoreTest, AWorldStartsBySweepingWhatAKilledSaveLeft) {
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    const std::string dead = std::to_string(std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(CreateDirectories(options.cache_folder));
    ASSERT_TRUE(CreateDirectories(options.data_folder));
    const std::filesystem::path left[] = {options.data_folder / ("prefs.json.tmp-" + dead + "-1"),
                                          options.cache_folder / ("temp_result_video.mp4.tmp-" + dead + "-2")};
    for (const auto& file : left) ASSERT_TRUE(WriteFileAtomic(file, std::string_view("half")));
    World world(options);
    for (const auto& file : left) EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_TRUE(world.log().Contains(LogLevel::Log, "Removed 1 temporary file(s)"));
}

}  // namespace
}  // namespace engine
