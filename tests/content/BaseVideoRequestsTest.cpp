// Base animal videos: when to fetch, the checks of a fetched video, and what a
// rejection leaves behind.
#include "content/BaseVideoRequests.h"
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty temporary folder and a request tracker over it. The folder must stay
// declared before the tracker, which is initialised from its path.
class BaseVideoRequestsTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    BaseVideoRequests requests{folder.path()};
    std::vector<std::string> log;
    std::function<void(std::string)> to_log = [this](std::string line) { log.push_back(std::move(line)); };

    static engine::Bytes Video(const std::string& animal = "cat") {
        return engine::ReadAllBytes(SampleBase(animal) / (animal + " base (vid_2).mp4")).value();
    }
    static std::string Seed(const std::string& animal = "cat") {
        return engine::ReadAllText(SampleBase(animal) / (animal + " base (seed_2).txt")).value();
    }
    static fs::path SampleBase(const std::string& animal) { return testing::SampleContent() / animal / "base"; }

    // The assertion sits in a helper, so a failed write marks the test as failed but returns only
    // from here, and the caller goes on.
    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / name, text).ok());
    }
};

// The pair is the bytes at size / 2 - 1 and size / 2: both the four-byte and the five-byte input
// use indices 1 and 2. The leading zero of 0A is kept, and input with fewer than two bytes gives
// "0000".
TEST(MiddleBytesTest, TheTwoBytesAroundTheMiddleInUpperCaseHex) {
    EXPECT_EQ(GetMiddleTwoBytesAsHexString({0x01, 0x12, 0xEF, 0x02}), "12EF");
    EXPECT_EQ(GetMiddleTwoBytesAsHexString({0x01, 0x0A, 0xB0, 0x02, 0x03}), "0AB0");
    EXPECT_EQ(GetMiddleTwoBytesAsHexString({0x01}), "0000");
    EXPECT_EQ(GetMiddleTwoBytesAsHexString({}), "0000");
}

TEST_F(BaseVideoRequestsTest, FetchesWhenTheVideoOrItsVersionIsMissingOrDiffers) {
    EXPECT_TRUE(requests.ShouldDownload("cat", 3));
    Write("cat.mp4", "video");
    EXPECT_TRUE(requests.ShouldDownload("cat", 3));  // no version file
    struct Case {
        std::string version_text;
        int32_t catalogue;
        bool fetch;
    };
    // Only a readable number equal to the catalogue's avoids a fetch. Text that is no number, or
    // an empty file, counts as a different version.
    for (const Case& c : {Case{"3", 3, false}, Case{"3", 4, true}, Case{"three", 3, true}, Case{"", 3, true}}) {
        Write("cat (version).txt", c.version_text);
        EXPECT_EQ(requests.ShouldDownload("cat", c.catalogue), c.fetch) << c.version_text << " vs " << c.catalogue;
    }
    // A matching version file is not enough when the video itself is gone.
    Write("cat (version).txt", "3");
    ASSERT_TRUE(engine::DeleteFile(folder.path() / "cat.mp4").ok());
    EXPECT_TRUE(requests.ShouldDownload("cat", 3));
}

// A downloaded name that is a path is never fetched or stored, so no file
// outside the videos folder is read or written for it.
TEST_F(BaseVideoRequestsTest, ANameThatIsAPathIsNeverFetchedOrStored) {
    engine::testing::TempFolder outside;
    // An absolute path, a parent path, the bare parent and an empty name. The absolute one matters
    // because joining a folder with an absolute path yields that absolute path and drops the
    // folder.
    for (const std::string& name : {(outside.path() / "x").string(), std::string("../x"), std::string(".."), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(BaseVideoRequests::VideoPath(folder.path(), name));
        EXPECT_FALSE(requests.ShouldDownload(name, 3));
        EXPECT_FALSE(requests.WriteVersion(name, 3).ok());
        FullCreatureRequest request(name);
        // A real video is supplied, so that the refusal cannot be put down to missing bytes.
        request.video_bytes = Video();
        EXPECT_FALSE(request.Commit(folder.path()).ok());
    }
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    // The control case: a plain name still maps to a file in the folder.
    EXPECT_EQ(*BaseVideoRequests::VideoPath(folder.path(), "cat"), folder.path() / "cat.mp4");
}

// The first file to arrive only waits; the second one triggers the checks and the write, whichever
// of the two it is.
TEST_F(BaseVideoRequestsTest, BothFilesInEitherOrderAcceptAndWriteTheVideo) {
    for (const bool video_first : {true, false}) {
        ASSERT_TRUE(requests.Begin("cat"));
        EXPECT_FALSE(requests.Begin("cat"));  // a second tap queues nothing
        const auto first = video_first ? requests.ReceiveVideo("cat", Video(), true, to_log)
                                       : requests.ReceiveSeed("cat", Seed(), true, to_log);
        EXPECT_EQ(first, BaseVideoRequests::Arrival::waiting);
        const auto second = video_first ? requests.ReceiveSeed("cat", Seed(), true, to_log)
                                        : requests.ReceiveVideo("cat", Video(), true, to_log);
        EXPECT_EQ(second, BaseVideoRequests::Arrival::accepted);
        EXPECT_FALSE(requests.IsPending("cat"));
        EXPECT_EQ(engine::ReadAllBytes(folder.path() / "cat.mp4").value(), Video());
        ASSERT_TRUE(requests.WriteVersion("cat", 5).ok());
        EXPECT_FALSE(requests.ShouldDownload("cat", 5));
        // Removing the video makes the second round prove that its own order of arrival wrote the
        // file.
        ASSERT_TRUE(engine::DeleteFile(folder.path() / "cat.mp4").ok());
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(BaseVideoRequestsTest, EachCheckRejectsWithItsOwnLine) {
    const engine::Bytes good = Video();
    const std::string hex = GetMiddleTwoBytesAsHexString(good);
    // Bytes that are all zero have "0000" in the middle, so the seed "x,0000" matches and the size
    // check alone can reject them.
    engine::Bytes oversized(360000, 0);
    // This clip is paired with a seed made from its own middle bytes, so it gets past the seed
    // check and fails on its length of two seconds.
    const engine::Bytes small_clip =
        engine::ReadAllBytes(fs::path(ZORBEL_SOURCE_DIR) / "tests/content/data/hvc1_64x48_2s.mp4").value();
    struct Case {
        engine::Bytes video;
        std::string seed;
        // The expected beginning of the log line; empty means that the video must be accepted.
        std::string line_start;
    };
    const std::vector<Case> cases = {
        {good, "x," + hex + ",y", ""},
        {good, "x,0000", "DANGER! vid_middle_bytes != seed (" + hex + " != x,0000) for base_animal 'cat'"},
        {good, "x, " + hex, "DANGER! vid_middle_bytes != seed"},  // base seeds are not trimmed
        {good, hex, "DANGER! vid_middle_bytes != seed"},          // no item 1
        {oversized, "x,0000", "DANGER! video_bytes.Length > 350kb (video_bytes.Length=360000) for base animal 'cat'"},
        {small_clip, "x," + GetMiddleTwoBytesAsHexString(small_clip), "DANGER! video not 7 seconds long (duration=00:00:02"},
    };
    for (const Case& c : cases) {
        FullCreatureRequest request("cat");
        request.video_bytes = c.video;
        request.seed = c.seed;
        log.clear();
        EXPECT_EQ(request.Inspect(true, to_log), c.line_start.empty()) << c.seed;
        if (c.line_start.empty()) continue;
        // Exactly one line: a video that fails one check is not reported for a second.
        ASSERT_EQ(log.size(), 1u) << c.seed;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(log[0].rfind(c.line_start, 0), 0u) << log[0];
        // Without show_seed the check still fails, silently.
        log.clear();
        EXPECT_FALSE(request.Inspect(false, to_log));
        EXPECT_TRUE(log.empty());
    }
}

// The first rejection frees the entry and still allows another fetch; the second ends the fetching
// of that animal.
TEST_F(BaseVideoRequestsTest, ARejectionReleasesTheEntryAndASecondGivesTheAnimalUp) {
    ASSERT_TRUE(requests.Begin("cat"));
    requests.ReceiveVideo("cat", Video(), true, to_log);
    EXPECT_EQ(requests.ReceiveSeed("cat", "x,0000", true, to_log), BaseVideoRequests::Arrival::rejected);
    EXPECT_FALSE(fs::exists(folder.path() / "cat.mp4"));
    EXPECT_TRUE(requests.ShouldDownload("cat", 1));
    ASSERT_TRUE(requests.Begin("cat"));  // the next tap fetches again
    // The seed comes first this time, so the verdict is returned by the video's arrival.
    requests.ReceiveSeed("cat", "x,0000", true, to_log);
    EXPECT_EQ(requests.ReceiveVideo("cat", Video(), true, to_log), BaseVideoRequests::Arrival::given_up);
    EXPECT_FALSE(requests.ShouldDownload("cat", 1));
    EXPECT_TRUE(requests.GivenUp("cat"));
    EXPECT_EQ(log.size(), 2u);
    // No request was begun for this animal, so its video is not taken in and the log stays at two
    // lines.
    EXPECT_EQ(requests.ReceiveVideo("dog", Video(), true, to_log), BaseVideoRequests::Arrival::unknown);
}

TEST_F(BaseVideoRequestsTest, AVideoThatCannotBeWrittenIsRejectedAndLeavesNoVersion) {
    // A plain file takes the place of the folder, so the video cannot be written beneath it. Video
    // and seed match, which leaves storage as the only reason for the rejection.
    Write("cache", "a file where the folder should be");
    BaseVideoRequests blocked{folder.path() / "cache"};
    ASSERT_TRUE(blocked.Begin("cat"));
    blocked.ReceiveVideo("cat", Video(), true, to_log);
    EXPECT_EQ(blocked.ReceiveSeed("cat", Seed(), true, to_log), BaseVideoRequests::Arrival::rejected);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot store the base video of 'cat'"), std::string::npos) << log[0];
    // A failed write counts like a first rejection: the entry is released and the animal may be
    // fetched again.
    EXPECT_FALSE(blocked.IsPending("cat"));
    EXPECT_TRUE(blocked.ShouldDownload("cat", 1));
}

}  // namespace
}  // namespace zorbel
