// The key-value store across World restarts, and a prefs file that cannot be
// read: damaged, far too large, or holding a value it cannot keep.
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/WriteFaults.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace engine {
namespace {

using testing::TempFolder;
using testing::TestWorldOptions;

// The first World closes before the second opens on the same folder, so what the second reads has
// come from disk. The keys cover each value type, text outside ASCII, a value JSON cannot hold and
// a deletion.
TEST(KeyValueStoreTest, ValuesSurviveARestartOfTheWorld) {
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    {
        // PlayerPrefs is called without naming a World, so it works on the one alive at the time.
        // This block ends the first World before the next is built on the same options.
        World world(options);
        PlayerPrefs::SetInt("age_gate", 13);
        PlayerPrefs::SetFloat("volume", 0.25f);
        PlayerPrefs::SetString("unlocked_black hole", "yes \xE2\x9C\x93");
        PlayerPrefs::SetFloat("progress", std::numeric_limits<float>::quiet_NaN());  // a 0/0 the game did not guard
        // The byte C3 announces a two-byte UTF-8 character whose second byte is missing. After the
        // restart the reader finds U+FFFD, bytes EF BF BD, in its place.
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
    // JSON has no way to write NaN. The key is left out of the file, and Save still succeeds for
    // the rest.
    EXPECT_FALSE(PlayerPrefs::HasKey("progress"));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "broken \xEF\xBF\xBD");
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
    EXPECT_EQ(PlayerPrefs::GetInt("deleted", -1), -1);
    // Absent differs from zero, and a key of another type reads as its default.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetString("age_gate", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 3), 3);
}

// With no last good copy beside it, the store starts empty and says why.
TEST(KeyValueStoreTest, AnUnreadableFileIsKeptAsideAndDefaultsAreUsed) {
    // The filler alone is as long as the limit, so the key, quotes and braces around it carry the
    // file past it. The text is valid JSON, which leaves its size as the one reason to refuse it.
    const std::string too_large = "{\"age_gate\": \"" + std::string(KeyValueStore::kMaxFileSize, 'x') + "\"}";
    // Byte positions in a cause count from 0: the first text is 15 bytes long, so byte 15 is where
    // it ran out, and an empty file fails at byte 0.
    const struct {
        std::string contents;
        const char* cause;
    } cases[] = {
        {"{\"age_gate\": 13", "not valid JSON (at byte 15)"},
        {"[1, 2]", "not a JSON object"},
        {"", "not valid JSON (at byte 0)"},
        {"{\"age_gate\": 13, \"list\": [1]}", "a value is nested below the top object"},
        {"{\"age_gate\": 13, \"object\": {}}", "a value is nested below the top object"},
        {too_large, "larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // A new folder per case restarts the numbering of kept files, so each case can expect
        // prefs.corrupt-1.json.
        TempFolder folder;
        const WorldOptions options = TestWorldOptions(folder.path());
        ASSERT_TRUE(CreateDirectories(options.data_folder));
        ASSERT_TRUE(WriteFileAtomic(options.data_folder / "prefs.json", c.contents));
        {
            World world(options);
            // The nested cases hold a readable age_gate of 13 ahead of the nested value, yet the
            // key is absent: such a file is refused as a whole, not key by key.
            EXPECT_FALSE(PlayerPrefs::HasKey("age_gate"));
            EXPECT_TRUE(world.log().Contains(LogLevel::Error, "prefs.corrupt-1.json"));
            EXPECT_TRUE(world.log().Contains(LogLevel::Error, c.cause));
            ASSERT_TRUE(world.prefs().recovery());
            EXPECT_EQ(world.prefs().recovery()->from, KeyValueStore::Recovery::From::Nothing);
            EXPECT_EQ(world.prefs().recovery()->cause, c.cause);
            PlayerPrefs::SetInt("fresh", 1);
        }
        Result<std::string> kept = ReadAllText(options.data_folder / "prefs.corrupt-1.json");
        ASSERT_TRUE(kept.ok());
        // Comparing inside EXPECT_TRUE keeps a failure from printing both strings, over 4 MiB long
        // in the last case.
        EXPECT_TRUE(*kept == c.contents);
        World world(options);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_FALSE(world.prefs().recovery());
    }
}

// A prefs file cut short (a disk fault) costs nothing that the last save had
// written: the copy written beside it holds the same values.
TEST(KeyValueStoreTest, AFileCutShortGoesBackToTheLastGoodCopy) {
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    const std::filesystem::path file = options.data_folder / KeyValueStore::kFileName;
    {
        World world(options);
        PlayerPrefs::SetInt("reward_tokens", 5);
        PlayerPrefs::SetString("username", "Zorbella");
    }
    const std::string whole = ReadAllText(file).value();
    EXPECT_EQ(ReadAllText(options.data_folder / KeyValueStore::kLastGoodFileName).value(), whole);
    // Dropping three bytes takes off the closing brace, so the text can no longer be parsed.
    ASSERT_TRUE(WriteFileAtomic(file, whole.substr(0, whole.size() - 3)));
    {
        World world(options);
        EXPECT_EQ(PlayerPrefs::GetInt("reward_tokens"), 5);
        EXPECT_EQ(PlayerPrefs::GetString("username"), "Zorbella");
        ASSERT_TRUE(world.prefs().recovery());
        EXPECT_EQ(world.prefs().recovery()->from, KeyValueStore::Recovery::From::LastGoodCopy);
        EXPECT_THAT(world.prefs().recovery()->cause, ::testing::StartsWith("not valid JSON"));
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, "last good copy prefs.last-good.json"));
        // Written whole again from the copy at once: a kill before the first save loses nothing.
        EXPECT_EQ(ReadAllText(file).value(), whole);
    }
    EXPECT_EQ(ReadAllText(file).value(), whole);
    // The kept copy holds the damaged bytes, not the restored ones, so it has to be taken before
    // the file is rewritten from the last good copy.
    EXPECT_EQ(ReadAllText(options.data_folder / "prefs.corrupt-1.json").value(), whole.substr(0, whole.size() - 3));
    World world(options);
    EXPECT_FALSE(world.prefs().recovery());
}

// A file far beyond the bound is set aside without being read: its start
// costs no more memory than a valid file's.
TEST(KeyValueStoreTest, AHugeNestedFileStartsInTheMemoryOfAValidOne) {
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    ASSERT_TRUE(CreateDirectories(options.data_folder));
    const std::filesystem::path file = options.data_folder / KeyValueStore::kFileName;
    // Both measurements run this same start and shutdown and expect the same value, so a
    // difference between them comes from the files on disk.
    const auto start = [&] {
        World world(options);
        EXPECT_EQ(PlayerPrefs::GetInt("n_sessions"), 3);
    };
    ASSERT_TRUE(WriteFileAtomic(file, std::string_view(R"({"n_sessions": 3})")));
    const std::optional<size_t> valid = zorbel::testing::PeakMemoryGrowth(start);
    // With the main file refused, the 3 that the second start expects has to come from this copy.
    ASSERT_TRUE(WriteFileAtomic(options.data_folder / KeyValueStore::kLastGoodFileName,
                                std::string_view(R"({"n_sessions": 3})")));
    // 12 MB is nearly three times the 4 MiB bound. Were it parsed, each bracket would open one
    // more array: at 16 bytes apiece, 12 million of them take about 183 MiB, well over the 40 MiB
    // allowed below.
    std::string nested = R"({"n_sessions": 3, "a": )";
    while (nested.size() < 12'000'000) nested += "[[[[[[[[[[";
    ASSERT_TRUE(WriteFileAtomic(file, nested));
    const std::optional<size_t> huge = zorbel::testing::PeakMemoryGrowth(start);
    if (valid && huge) {
        EXPECT_LT(*huge, *valid + 40 * zorbel::testing::kMiB);
    }
}

TEST(KeyValueStoreTest, ASaveThatWouldPassTheBoundKeepsTheFileOnDisk) {
    TempFolder folder;
    World world(TestWorldOptions(folder.path()));
    PlayerPrefs::SetInt("n_sessions", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("huge", std::string(KeyValueStore::kMaxFileSize, 'x'));
    const Status saved = PlayerPrefs::Save();
    ASSERT_FALSE(saved);
    EXPECT_THAT(saved.error().message, ::testing::HasSubstr("larger than 4 MiB"));
    EXPECT_EQ(ReadAllText(world.prefs().file()).value(), "{\n  \"n_sessions\": 3\n}");
    // The player is told, as of any save that fails.
    ASSERT_TRUE(FirstWriteFault());
    EXPECT_EQ(FirstWriteFault()->file, world.prefs().file());
}

// One odd value costs its own key, never the player's other settings: each is
// dropped with a log line naming it, the file as it was is copied aside once,
// and the next save writes the store without them.
TEST(KeyValueStoreTest, AValueOfAnotherKindOrRangeDropsThatKeyAlone) {
    const std::string contents = R"({
        "music_disabled": 1, "lang": "french", "volume": 0.5, "lowest": -2147483648, "tiny": 1e-50,
        "show_error_log": true, "beyond_32_bits": 4294967296, "all_ones": 18446744073709551615,
        "below_32_bits": -2147483649, "beyond_a_float": 1e300, "beyond_a_double": 1e400,
        "below_a_double": -1e400, "thirty_digits": 123456789012345678901234567890,
        "name": "\u00e9t\u00E9 \ud83d\ude00 \"quoted\"\n", "\u0041key": 2, "twice": "first", "twice": 3
    })";
    // Cut to 32 bits, some of these would pass for ordinary values: 4294967296 becomes 0 and
    // 18446744073709551615 becomes -1. 1e300 fits a double but not a float, whose limit is about
    // 3.4e38, and 1e400 fits neither.
    const char* dropped[] = {"show_error_log", "beyond_32_bits", "all_ones",       "below_32_bits",
                             "beyond_a_float", "beyond_a_double", "below_a_double", "thirty_digits"};
    TempFolder folder;
    const WorldOptions options = TestWorldOptions(folder.path());
    ASSERT_TRUE(CreateDirectories(options.data_folder));
    ASSERT_TRUE(WriteFileAtomic(options.data_folder / "prefs.json", contents));
    {
        World world(options);
        EXPECT_FALSE(world.prefs().recovery());
        EXPECT_EQ(PlayerPrefs::GetInt("music_disabled"), 1);
        EXPECT_EQ(PlayerPrefs::GetString("lang"), "french");
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
        // Too small is not out of range: 1e-50 lies below the smallest float and rounds to 0. The
        // default of 7 proves that the key is there.
        EXPECT_EQ(PlayerPrefs::GetFloat("tiny", 7), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("lowest"), std::numeric_limits<int32_t>::min());
        // The two escapes d83d and de00 are a surrogate pair for one character, joined into the
        // four bytes F0 9F 98 80. Hex digits are read in either case, as e9 and E9 show.
        EXPECT_EQ(PlayerPrefs::GetString("name"), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 \"quoted\"\n");
        EXPECT_EQ(PlayerPrefs::GetInt("Akey"), 2);
        // For a key given twice the later value wins, even though the first was of another type.
        EXPECT_EQ(PlayerPrefs::GetInt("twice"), 3);
        for (const char* key : dropped) {
            EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
            EXPECT_TRUE(world.log().Contains(LogLevel::Error, "\"" + std::string(key) + "\"")) << key;
        }
        EXPECT_EQ(PlayerPrefs::GetInt("all_ones", 7), 7);
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, "prefs.corrupt-1.json"));
    }
    EXPECT_EQ(ReadAllText(options.data_folder / "prefs.corrupt-1.json").value(), contents);
    // Leaving the block saved the store without the dropped keys, so this start finds nothing to
    // report and sets no second copy aside.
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
    // Two files go but the line counts 1, so the count is no total over both folders.
    EXPECT_TRUE(world.log().Contains(LogLevel::Log, "Removed 1 temporary file(s)"));
}

}  // namespace
}  // namespace engine
