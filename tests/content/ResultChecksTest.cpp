// The checks of a combination's files: the seeds of its stats text, the
// limits of its video, and what its stats must hold to make a creature.
#include "content/BaseVideoRequests.h"
#include "content/ResultChecks.h"
#include "tests/content/Mp4Fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace zorbel {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using namespace mp4_fixtures;

// Holds a "seeds" entry and nothing else, so a test that needs other entries has to set them
// itself, as the Stars test does.
CreatureStats WithSeeds(const std::string& seeds) {
    CreatureStats stats;
    stats.Set("seeds", seeds);
    return stats;
}

// The index counts from zero, so item 1 of "zl3,12EF" is the second one, "12EF". An out-of-range
// message names the valid span: two items give 0 to 1. An empty item between two commas is a
// result and not an error.
TEST(ExtractSeeds, TrimsTheItemAndReportsEmptyOutOfRangeAndMissing) {
    struct Case {
        std::string seeds;
        int index;
        std::string item;
        std::string error;  // empty: the item is found
    };
    const Case cases[] = {
        {"zl3,12EF,0AFF,BEEF", 1, "12EF", ""},
        {"zl3, 12EF ,0AFF", 1, "12EF", ""},  // blanks around an item go
        {"zl3,,0AFF", 1, "", ""},           // an empty item matches no picture
        {"zl3,12EF", 2, "", "GetResultSeed: index 2 is out of range (0\xE2\x80\x93" "1)."},
        {"zl3,12EF", -1, "", "GetResultSeed: index -1 is out of range (0\xE2\x80\x93" "1)."},
        {"", 1, "", "GetResultSeed: seed string is null or empty."},
    };
    for (const Case& c : cases) {
        const auto seed = ExtractSeeds(WithSeeds(c.seeds), c.index);
        if (c.error.empty()) {
            // The ASSERT stops the test before the next line reads a value that a failed result
            // does not hold.
            ASSERT_TRUE(seed.ok()) << c.seeds;
            EXPECT_EQ(*seed, c.item) << c.seeds;
        } else {
            ASSERT_FALSE(seed.ok()) << c.seeds;
            EXPECT_EQ(seed.error().message, c.error) << c.seeds;
        }
    }
    // A downloaded text without seeds is a failed check, not an exception.
    const auto missing = ExtractSeeds(CreatureStats{}, 1);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "GetResultSeed: the stats have no seeds.");
}

TEST(ExtractSeeds, ALowerCaseSeedDoesNotMatchThePicturesBytes) {
    const engine::Bytes picture = {0, 0, 0, 0, 0x0A, 0xFF, 0, 0, 0, 0, 0};  // 11 bytes: positions 4 and 5
    EXPECT_EQ(GetMiddleTwoBytesAsHexString(picture), "0AFF");
    // The lower-case "0aff" comes back as written while the picture's bytes are spelled "0AFF", so
    // the plain string comparison fails. Seeds in a stats text therefore have to use capital
    // digits.
    EXPECT_NE(*ExtractSeeds(WithSeeds("x,0aff"), 1), GetMiddleTwoBytesAsHexString(picture));
}

// Each failing row departs from a good video in one property only. That way the expected line can
// be traced to a single check.
TEST(ResultVideoChecks, EachLimitFailsAloneWithItsOwnLine) {
    struct Case {
        const char* what;
        Bytes video;
        std::string line;  // empty: the video passes
    };
    // A video built with 0 has only its fixed parts, so the rest of the limit is what the first
    // argument must add. at_limit then gives exactly kMaxVideoBytes, which still passes, and
    // at_limit + 1 gives the 350001 of the failure line.
    const size_t at_limit = kMaxVideoBytes - CreatureVideo(0).size();
    // The second argument is the length in time units. 4200 units make 7 s, which is 600 to the
    // second, so 4199 units are 6.99833 s; the expected line shows this cut to whole milliseconds,
    // 6.998.
    const Case cases[] = {
        {"a good video", CreatureVideo(), ""},
        {"exactly 350000 bytes", CreatureVideo(at_limit), ""},
        {"a byte too many", CreatureVideo(at_limit + 1),
         "DANGER! video_bytes.Length > 350kb (video_bytes.Length=350001) for result animal 'cat x dog'"},
        {"6.999 s", CreatureVideo(1000, 4199),
         "DANGER! video not 7 seconds long (duration=00:00:06.9980000) for result animal 'cat x dog'"},
        {"a smaller frame", CreatureVideo(1000, 4200, 512),
         "DANGER! video width/height not 544x544 (width=512, height=512) for result animal 'cat x dog'"},
        {"another codec", CreatureVideo(1000, 4200, 544, "avc1"),
         "DANGER! video codec not hvc1 (codec=avc1) for result animal 'cat x dog'"},
    };
    for (const Case& c : cases) {
        // The seed is computed from the very video under test, so the seed check agrees in every
        // row and cannot add a line of its own.
        const auto failures = ResultVideoFailures(c.video, GetMiddleTwoBytesAsHexString(c.video), "cat x dog");
        if (c.line.empty()) {
            EXPECT_TRUE(failures.empty()) << c.what << ": " << ::testing::PrintToString(failures);
        } else {
            // ElementsAre wants this one line and no other, so a row also fails when its change
            // trips a second check.
            EXPECT_THAT(failures, ElementsAre(c.line)) << c.what;
        }
    }
}

TEST(ResultVideoChecks, TheSeedIsCheckedOnItsOwnAndUnreadableBoxesFailTheRest) {
    const Bytes video = CreatureVideo();
    const std::string hex = GetMiddleTwoBytesAsHexString(video);
    // The video is good in all other respects, so the one expected line shows that a wrong seed is
    // reported without dragging in the other checks.
    EXPECT_THAT(ResultVideoFailures(video, "0000", "cat x dog"),
                ElementsAre("DANGER! vid_middle_bytes != seed (" + hex + " != 0000) for result animal 'cat x dog'"));

    Bytes cut = video;
    cut.resize(60);  // ends inside the movie header
    // The seed is taken again after the cut, because the middle moves when the size changes. With
    // a matching seed and only 60 bytes, three failures remain: duration, frame and codec, in that
    // order, with zeros and an empty codec as the values read.
    const auto failures = ResultVideoFailures(cut, GetMiddleTwoBytesAsHexString(cut), "cat x dog");
    // The count is asserted first because the lines below index the list.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_THAT(failures[0], StartsWith("DANGER! video not 7 seconds long (duration=00:00:00)"));
    EXPECT_THAT(failures[1], StartsWith("DANGER! video width/height not 544x544 (width=0, height=0)"));
    EXPECT_THAT(failures[2], StartsWith("DANGER! video codec not hvc1 (codec=)"));
}

// Blanks and a line end around the number are accepted, as " 7\n" shows, but a fraction, a word or
// an empty text is not. Both ends of the range, 1 and 22, are tested together with their outer
// neighbours 0 and 23.
TEST(ResultStatsProblem, NeedsSeedsAndAWholeStarCountFromOneTo22) {
    const std::pair<const char*, bool> stars[] = {{"1", true}, {"22", true}, {" 7\n", true}, {"0", false},
                                                  {"23", false}, {"7.5", false}, {"", false}, {"seven", false}};
    for (const auto& [text, fine] : stars) {
        // The seeds are good in each round, so the star text alone decides the outcome.
        CreatureStats stats = WithSeeds("zl3,12EF,0AFF,BEEF");
        stats.Set("Stars", text);
        // A result that tests true means there is a problem, hence the negation before comparing
        // with fine.
        EXPECT_EQ(!ResultStatsProblem(stats), fine) << '"' << text << '"';
    }
    // The reverse case: a good star count does not make up for missing seeds.
    CreatureStats no_seeds;
    no_seeds.Set("Stars", "5");
    EXPECT_TRUE(ResultStatsProblem(no_seeds));
}

}  // namespace
}  // namespace zorbel
