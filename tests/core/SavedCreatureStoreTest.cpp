/*
 * The tests drive a store over a real temporary folder and check both the entries it holds in
 * memory and the files it leaves. Several first plant stray, damaged or stale files by hand, and
 * then open a second store over the same folder, because only a fresh load shows what reached the
 * disk. A creature is spread over a record, an optional video and an entry in one shared index
 * file, so the tests watch that these stay in step when a save, a delete or a load goes wrong. Log
 * lines are checked too: a clean load must be silent.
 */
#include "core/SavedCreatureStore.h"

#include "core/CreatureRecord.h"
#include "core/SavedCreatureFiles.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/Files.h"
#include "tests/core/SavedCreatureFixtures.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using fixtures::SavedCreatureSpec;
using fixtures::SavedCreatureStats;
using fixtures::SmallPicture;

class SavedCreatureStoreTest : public ::testing::Test {
protected:
    // The order of these three members matters. The store's initializer reads the folder's path
    // and its log callback keeps a pointer to log, so both must be built before the store and be
    // destroyed after it.
    engine::testing::TempFolder folder;
    std::vector<std::string> log;
    SavedCreatureStore store = fixtures::MakeStore(folder.path(), &log);

    // A store that starts afresh over the same folder, as the next run of the game does.
    SavedCreatureStore Reopened() {
        // The new store appends to the same log as the first one, so a test that wants only the
        // messages of the reload has to clear the log before calling this.
        SavedCreatureStore again = fixtures::MakeStore(folder.path(), &log);
        // MakeStore only creates the folders; without this call the new store would not yet have
        // read the index.
        again.LoadAllQuickFacts();
        return again;
    }

    // The content is no valid record, so this suits only tests that look at file names. A failed
    // assertion here leaves just this helper, and the calling test goes on.
    void Touch(const std::string& name) { ASSERT_TRUE(engine::WriteFileAtomic(store.saved_animals_folder() / name, "x")); }

    // Builds the expected entry straight from the stats, without passing through an index file, so
    // comparing it with a loaded entry checks the trip through the disk. The pinned time is the
    // same one the stores use as their clock.
    static animal_quick_facts FactsOf(int32_t id, const CreatureStats& stats) {
        return QuickFactsFromStats(id, stats, fixtures::PinnedNow(), {}).value();
    }
};

TEST_F(SavedCreatureStoreTest, SavedCreaturesReadBackWholeFromRecordAndIndex) {
    CreatureStats shiny = SavedCreatureStats({.name = "Blorp (Golden)", .stars = 11});
    shiny.Set("Shiny", "golden");
    // Each creature strains a different part of the formats: plain values, an extra key, a name
    // outside ASCII, a name that looks like an entry's header line beside an empty animal, and a
    // name with a line break.
    const CreatureStats creatures[] = {
        SavedCreatureStats(),
        shiny,
        SavedCreatureStats({.name = "Dragón \xE2\x80\x94 \xE0\xA4\xA8\xE0\xA4\xBE\xE0\xA4\xAE", .level = 12}),
        SavedCreatureStats({.name = "[3] not a header", .animal_a = "", .animal_b = "black hole"}),
        SavedCreatureStats({.name = "Two\nLines"}),
    };
    for (int32_t id = 0; id < 5; ++id) {
        // Ids are spaced by three (0, 3, 6, 9, 12), so code that mixed up an entry's position with
        // its id would fail here.
        ASSERT_TRUE(store.SaveCreature(SmallPicture(), creatures[id], id * 3)) << id;
    }
    SavedCreatureStore again = Reopened();
    ASSERT_EQ(again.loaded_quick_facts_.size(), 5u);
    for (int32_t id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        AnimalImageStatsPair loaded = again.LoadSavedAnimal(std::to_string(id * 3));
        EXPECT_EQ(loaded.stats, creatures[id]);
        EXPECT_EQ(loaded.mini_image_bytes, SmallPicture());
        EXPECT_EQ(loaded.save_id, id * 3);
        ASSERT_NE(loaded.image_sprite, nullptr);
        EXPECT_EQ(loaded.image_sprite->texture()->width(), 4);

        // The record keeps the line break of the last name, as the stats comparison above demands.
        // Only the index entry turns it into a space, because a second name line would push the
        // entry past its fixed length.
        animal_quick_facts expected = FactsOf(id * 3, creatures[id]);
        expected.animal_Name = id == 4 ? "Two Lines" : expected.animal_Name;  // an index entry is eight lines
        ASSERT_NE(again.loaded_quick_facts_.Find(id * 3), nullptr);
        EXPECT_EQ(*again.loaded_quick_facts_.Find(id * 3), expected);
    }
    // The golden creature was saved second, at position 1, and so has id 3.
    EXPECT_EQ(again.loaded_quick_facts_.Find(3)->stars, 11);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(SavedCreatureStoreTest, CreaturesTheIndexCannotHoldAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        const char* key;
        // Null and a bad text are two different faults: the first drops the key from the stats,
        // the second keeps it with a value that must not parse.
        const char* value;  // nullptr: the key is missing
        const char* reason;
    };
    const Case cases[] = {
        {"no stars", "Stars", nullptr, "\"Stars\""},
        {"no level", "level", nullptr, "\"level\""},
        {"no first animal", "animal_a", nullptr, "\"animal_a\""},
        {"no second animal", "animal_b", nullptr, "\"animal_b\""},
        {"no name", "Name", nullptr, "\"Name\""},
        {"stars in words", "Stars", "five", "\"Stars\" is not a whole number"},
        {"a level with a fraction", "level", "1.5", "\"level\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureStats stats;
        for (const auto& [key, value] : SavedCreatureStats()) {
            // Copies the good stats with one key changed. The key under test is skipped here and
            // set again below only if the case gives a value, so every other key stays valid and
            // the refusal can come from this one alone.
            if (key != c.key) stats.Set(key, value);
            if (key == c.key && c.value) stats.Set(key, c.value);
        }
        engine::Status saved = store.SaveCreature(SmallPicture(), stats, 4);
        ASSERT_FALSE(saved);
        // The message must name the offending key, so that a refused save can be traced to its
        // cause.
        EXPECT_NE(saved.error().message.find(c.reason), std::string::npos) << saved.error().message;
        auto named = store.SaveNewCreature(SmallPicture(), stats, store.RecordPath(99));
        EXPECT_FALSE(named);
    }
    // The stats are valid this time, which leaves the picture as the only reason to refuse.
    EXPECT_FALSE(store.SaveCreature(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0, 0, 0, 0, 0},
                                    SavedCreatureStats(), 4))
        << "a picture no loader decodes";
    // Checked once after all the refusals, since not one of them may leave a record, a video, an
    // index file or an entry in memory.
    EXPECT_TRUE(engine::ListFiles(store.saved_animals_folder())->empty());
    EXPECT_TRUE(engine::ListFiles(store.saved_videos_folder())->empty());
    EXPECT_FALSE(engine::FileExists(store.quick_facts_file()));
    EXPECT_TRUE(store.loaded_quick_facts_.empty());
}

TEST_F(SavedCreatureStoreTest, TheNextIdCountsOnlySavedCreatureFiles) {
    EXPECT_EQ(store.GetNextCreatureId().value(), 0);
    // Near misses of the file name pattern: a word for the number, leading zeros, a negative id, a
    // further extension, a number beyond the 32-bit range, another file altogether, and a capital
    // letter. Counting creature_99.bytes.bak, for instance, would make the next id 100 instead of
    // 0.
    for (const char* stray : {"creature_old.bytes", "creature_007.bytes", "creature_-1.bytes", "creature_99.bytes.bak",
                              "creature_99999999999.bytes", "notes.txt", "Creature_50.bytes"}) {
        Touch(stray);
    }
    EXPECT_EQ(store.GetNextCreatureId().value(), 0);
    EXPECT_EQ(store.NumSavedCreatures(), 0);
    for (const char* saved : {"creature_0.bytes", "creature_1.bytes", "creature_7.bytes"}) Touch(saved);
    // The next id is the largest one on disk plus one: with 0, 1 and 7 present it is 8, although 2
    // to 6 are free.
    EXPECT_EQ(store.GetNextCreatureId().value(), 8) << "gaps are not reused";
    EXPECT_EQ(store.NumSavedCreatures(), 3);
    ASSERT_TRUE(fs::remove(store.saved_animals_folder() / "creature_7.bytes"));
    // With 7 gone the largest id is 1, so the answer falls to 2. An id can therefore be handed out
    // twice, and leftovers of a deleted creature may lie under the id of a new one.
    EXPECT_EQ(store.GetNextCreatureId().value(), 2) << "the largest id frees when it goes";
}

TEST_F(SavedCreatureStoreTest, ANewCreatureIsSavedWithItsVideoWholeOrNotAtAll) {
    const fs::path video = folder.path() / "temp_result_video.mp4";
    ASSERT_TRUE(engine::WriteFileAtomic(video, "the result video"));
    ASSERT_TRUE(store.SaveCreature(SmallPicture(), SavedCreatureStats({.name = "First"}), 0));
    // A video left under the next id by a creature deleted since is stale.
    ASSERT_TRUE(engine::WriteFileAtomic(store.VideoPath(1), "another creature's video"));

    auto saved = store.SaveNewCreature(SmallPicture(), SavedCreatureStats({.name = "Second"}), video);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(*saved, 1);
    EXPECT_EQ(engine::ReadAllText(store.VideoPath(1)).value(), "the result video");
    // Read through a fresh store, so the entry must have reached the index file and not just the
    // memory of the first store.
    EXPECT_EQ(Reopened().loaded_quick_facts_.Find(1)->animal_Name, "Second");

    // No video to copy: nothing of the creature is written.
    EXPECT_FALSE(store.SaveNewCreature(SmallPicture(), SavedCreatureStats({.name = "Third"}), folder.path() / "none.mp4"));
    // The index cannot be replaced (a folder stands in its place): record and video go again.
    const std::string index_before = engine::ReadAllText(store.quick_facts_file()).value();
    // A directory cannot be replaced by a file, so the index write fails after the earlier parts
    // of the save have succeeded. This forces the store to undo them. The old text was read first
    // so that it can be put back below.
    ASSERT_TRUE(fs::remove(store.quick_facts_file()));
    ASSERT_TRUE(fs::create_directory(store.quick_facts_file()));
    auto refused = store.SaveNewCreature(SmallPicture(), SavedCreatureStats({.name = "Third"}), video);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(engine::FileExists(store.RecordPath(2)));
    EXPECT_FALSE(engine::FileExists(store.VideoPath(2)));
    EXPECT_FALSE(store.loaded_quick_facts_.Contains(2));
    EXPECT_EQ(store.NumSavedCreatures(), 2);
    ASSERT_TRUE(fs::remove(store.quick_facts_file()));
    ASSERT_TRUE(engine::WriteFileAtomic(store.quick_facts_file(), index_before));
    // Loading gives an entry to any whole record the index lacks, so a record left behind by the
    // refused save would make this three.
    EXPECT_EQ(Reopened().loaded_quick_facts_.size(), 2u);
}

TEST_F(SavedCreatureStoreTest, ACreatureThatCannotBeReadIsTheEmptyHolder) {
    // The length is passed because the bytes contain zeros, and a string built from the bare
    // literal would end at the first one.
    ASSERT_TRUE(engine::WriteFileAtomic(store.RecordPath(1), std::string("\x02\x00\x08\x00N\x00", 6)));
    {
        // Larger than any record: refused from its size, before it is read.
        std::ofstream huge(store.RecordPath(2), std::ios::binary);
        // Seeking to the limit and writing one byte makes a file one byte too long without
        // producing all that content. The enclosing block closes the stream, so the size is on
        // disk before the load.
        huge.seekp(static_cast<std::streamoff>(kMaxSavedRecordBytes));
        huge.put('x');
    }
    for (const char* name : {"0", "1", "2", "cat", "-3"}) {
        SCOPED_TRACE(name);
        log.clear();
        AnimalImageStatsPair loaded = store.LoadSavedAnimal(name);
        EXPECT_EQ(loaded.save_id, -1);
        EXPECT_EQ(loaded.image_sprite, nullptr);
        EXPECT_TRUE(loaded.stats.empty());
        // Compares two truth values: the log must be empty for id 0, which has no file, and must
        // not be empty for the damaged record, the oversized one and the two names that are no
        // ids.
        EXPECT_EQ(log.empty(), std::string(name) == "0") << "only an absent file goes without a word";
    }
}

TEST_F(SavedCreatureStoreTest, DeletingACreatureTakesItsFilesAndEntry) {
    const fs::path video = folder.path() / "v.mp4";
    ASSERT_TRUE(engine::WriteFileAtomic(video, "v"));
    ASSERT_TRUE(store.SaveNewCreature(SmallPicture(), SavedCreatureStats({.name = "Keep"}), video));
    ASSERT_TRUE(store.SaveNewCreature(SmallPicture(), SavedCreatureStats({.name = "Go"}), video));
    // The folder started empty, so Keep received id 0 and Go received id 1.
    ASSERT_TRUE(store.DeleteSavedCreature(1));
    EXPECT_FALSE(engine::FileExists(store.RecordPath(1)));
    EXPECT_FALSE(engine::FileExists(store.VideoPath(1)));
    SavedCreatureStore again = Reopened();
    ASSERT_EQ(again.loaded_quick_facts_.size(), 1u);
    EXPECT_EQ(again.loaded_quick_facts_.Find(0)->animal_Name, "Keep");
    EXPECT_TRUE(again.DeleteSavedCreature(7)) << "nothing to delete is no error";
}

// Index files as this game and older builds of it wrote them, damaged in the
// ways that happen; the records beside them are whole. Whatever the index,
// every saved creature comes back with the facts of its record.
TEST_F(SavedCreatureStoreTest, DamagedIndexesLoseNoCreature) {
    struct Case {
        const char* what;
        std::vector<SavedCreatureSpec> records;  // saved under ids 0, 1, ...
        std::string index;
        std::vector<int32_t> rebuilt;  // entries the index could not give
    };
    // The same date the fixture's specs carry by default. The index texts below must agree with
    // the records, or even an undamaged entry would differ from the expected facts.
    const std::string d = "3/14/2024 9:26:53 AM";
    // An entry is eight lines: the id in brackets, stars, date, level, both animals, the name and
    // a blank line. In the first case the name line of entry 0 is itself "[1]", so a reader that
    // searched for headers instead of counting lines would start entry 1 too early. In the second
    // case the broken name makes nine lines, so entry 0 is lost but entry 1 must still be found.
    const Case cases[] = {
        {"a name starting with a bracket",
         {{.name = "[1]"}, {.name = "Plain"}},
         "[0]\n5\n" + d + "\n1\ncat\ndog\n[1]\n\n[1]\n5\n" + d + "\n1\ncat\ndog\nPlain\n\n",
         {}},
        {"a name with a line break from an older build",
         {{.name = "Two\nLines"}, {.name = "After"}},
         "[0]\n5\n" + d + "\n1\ncat\ndog\nTwo\nLines\n\n[1]\n5\n" + d + "\n1\ncat\ndog\nAfter\n\n",
         {0}},
        {"an empty animal field",
         {{.animal_a = ""}, {.name = "After"}},
         "[0]\n5\n" + d + "\n1\n\ndog\nBlorp\n\n[1]\n5\n" + d + "\n1\ncat\ndog\nAfter\n\n",
         {}},
        {"a cut last entry",
         {{.name = "Whole"}, {.stars = 9}},
         "[0]\n5\n" + d + "\n1\ncat\ndog\nWhole\n\n[1]\n9\n",
         {1}},
        {"CRLF line ends",
         {{.name = "Windows"}, {.name = "Too"}},
         "[0]\r\n5\r\n" + d + "\r\n1\r\ncat\r\ndog\r\nWindows\r\n\r\n[1]\r\n5\r\n" + d + "\r\n1\r\ncat\r\ndog\r\nToo\r\n\r\n",
         {}},
        {"stars that are not a number, and junk before the first entry",
         {{.name = "Bad"}, {.name = "Good"}},
         "junk\n\n[0]\nfive\n" + d + "\n1\ncat\ndog\nBad\n\n[1]\n5\n" + d + "\n1\ncat\ndog\nGood\n\n",
         {0}},
        {"two entries for one id: the first is kept",
         {{.name = "First"}, {.name = "Other"}},
         "[0]\n5\n" + d + "\n1\ncat\ndog\nFirst\n\n[0]\n5\n" + d + "\n1\ncat\ndog\nImpostor\n\n[1]\n5\n" + d +
             "\n1\ncat\ndog\nOther\n\n",
         {}},
        {"no index at all", {{.name = "A"}, {.name = "B"}}, "", {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::TempFolder data;
        std::vector<std::string> lines;
        SavedCreatureStore damaged = fixtures::MakeStore(data.path(), &lines);
        std::vector<CreatureStats> records;
        for (size_t id = 0; id < c.records.size(); ++id) {
            records.push_back(SavedCreatureStats(c.records[id]));
            // The records are written directly and not through SaveCreature, which would also
            // write an index and spoil the damaged one planted next.
            auto bytes = CreatureToBytes(SmallPicture(), records.back());
            ASSERT_TRUE(engine::WriteFileAtomic(damaged.RecordPath(static_cast<int32_t>(id)), *bytes));
        }
        if (!c.index.empty()) {
            ASSERT_TRUE(engine::WriteFileAtomic(damaged.quick_facts_file(), c.index));
        }

        damaged.LoadAllQuickFacts();
        ASSERT_EQ(damaged.loaded_quick_facts_.size(), records.size());
        for (size_t id = 0; id < records.size(); ++id) {
            const auto* facts = damaged.loaded_quick_facts_.Find(static_cast<int32_t>(id));
            ASSERT_NE(facts, nullptr) << id;
            // The name with a line break is compared unchanged here, because its entry comes from
            // the record and not from index text.
            EXPECT_EQ(*facts, FactsOf(static_cast<int32_t>(id), records[id])) << id;
        }
        // Equal counts together with the search for each expected line below prove that exactly
        // the listed entries were rebuilt, and no sound entry was.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                      return line.ends_with("rebuilt from its record");
                  }),
                  static_cast<std::ptrdiff_t>(c.rebuilt.size()));
        for (int32_t id : c.rebuilt) {
            const std::string rebuilt = "quick facts of saved creature " + std::to_string(id) + " rebuilt from its record";
            EXPECT_NE(std::find(lines.begin(), lines.end(), rebuilt), lines.end()) << id;
        }
        // Mended on disk at once: the next start reads the index whole and without a word.
        EXPECT_EQ(engine::ReadAllText(damaged.quick_facts_file()).value(), WriteQuickFacts(damaged.loaded_quick_facts_));
        lines.clear();
        // Moving the file's time a day back makes any rewrite visible, even one so quick that a
        // coarse file clock would hide it.
        const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
        fs::last_write_time(damaged.quick_facts_file(), long_ago);
        SavedCreatureStore again = fixtures::MakeStore(data.path(), &lines);
        again.LoadAllQuickFacts();
        EXPECT_EQ(again.loaded_quick_facts_.size(), records.size());
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_EQ(fs::last_write_time(damaged.quick_facts_file()), long_ago) << "an index in step is left alone";
    }
}

// Sets the current culture for one scope and restores the former one on every way out, including
// the early return of a failed assertion, so later tests are not affected.
class CultureGuard {
public:
    // The old culture is captured in the initializer list, before the body replaces it.
    explicit CultureGuard(const char* name) : before_(engine::CurrentCulture()) {
        engine::SetCurrentCulture(*engine::Culture::Get(name));
    }
    ~CultureGuard() { engine::SetCurrentCulture(before_); }

private:
    engine::Culture before_;
};

TEST_F(SavedCreatureStoreTest, SaveDatesSurviveAChangeOfTheDeviceCulture) {
    // Day first: with 14 in front this cannot be read as a month-first date.
    const std::string british = "14/03/2024 09:26:53";
    CreatureStats stats = SavedCreatureStats({.date_saved = british});
    {
        CultureGuard guard("en-GB");
        ASSERT_TRUE(store.SaveCreature(SmallPicture(), stats, 0));
        // Under the British culture the text parses to 14 March. The inner block then ends,
        // restoring the culture before the German one is set.
        EXPECT_EQ(store.loaded_quick_facts_.Find(0)->date_saved, *engine::DateTime::FromParts(2024, 3, 14, 9, 26, 53));
    }
    CultureGuard guard("de-DE");
    log.clear();
    SavedCreatureStore again = Reopened();
    EXPECT_EQ(again.loaded_quick_facts_.Find(0)->date_saved_text, british);
    EXPECT_EQ(again.loaded_quick_facts_.Find(0)->date_saved, fixtures::PinnedNow()) << "sorted as the moment of reading";
    EXPECT_FALSE(log.empty()) << "the date that does not parse is logged";
    // Written again, by the index and by a save of the creature: the text stays as it was.
    ASSERT_TRUE(again.SaveAllQuickFact_());
    ASSERT_TRUE(again.SaveCreature(SmallPicture(), stats, 0));
    // The line breaks on both sides make sure that the date stands as a whole line of the index,
    // not as part of a longer one.
    EXPECT_NE(engine::ReadAllText(again.quick_facts_file())->find("\n" + british + "\n"), std::string::npos);
}

}  // namespace
}  // namespace zorbel
