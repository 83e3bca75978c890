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
    for (const char* contents : {"{\"age_gate\": 13", "[1, 2]", "{\"nested\": {\"a\": 1}}", ""}) {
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

}  // namespace
}  // namespace engine
