// The content queue against the real content host on 127.0.0.1, on the
// simulated clock: order, time limits, media types, retries and purge, paths.
#include "content/ContentControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "framework/ContentVersions.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using request_type = ContentControl::request_type;
using testing::ContentHostProcess;

// Three pairs of the sample tree, in cross order; "black hole" has a blank.
constexpr const char* kCat = "cat";
constexpr const char* kDog = "dog";

// The host path of a pair's shared text, as the queue would request it; the tests use it both to
// set faults and to compare what was asked for.
std::string Shared(std::string_view a, std::string_view b) {
    return ContentControl::PairFilePath(a, b, ContentControl::kSharedTextTail);
}

// Runs a ContentControl inside a test world against a host process that each test starts with its
// own faults. The world is declared after the folder it works in, so it is destroyed before the
// folder is. The content pointer is null until Start has run.
class ContentControlTest : public ::testing::Test {
protected:
    // Call this once the host is running and before the first request. The host's address has to
    // be in frontdoor_prefix before requests are made, since their URLs are built on it.
    void Start(const ContentHostProcess& host) {
        ASSERT_TRUE(host.running());
        // The queue alone; the hub's answers are the started game's (VersionCheckTest).
        content = &engine::GameObject::Create("hub").AddComponent<ContentControl>();
        ContentControl::Instance = content;
        content->frontdoor_prefix = host.base_url();
        content->Init();
        // Each frame may wait a little for loopback traffic; game time is untouched.
        content->client->set_poll_wait(std::chrono::milliseconds(10));
    }

    // Steps the world until the condition holds or the given number of seconds has passed, and
    // returns whether it was met. Callers that expect success must check the result.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
        return engine::testing::StepUntil(world, done, seconds);
    }
    bool Logged(std::string_view text) { return engine::testing::Logged(world, text); }

    engine::testing::TempFolder folder;
    engine::World world{engine::testing::TestWorldOptions(folder.path())};
    ContentControl* content = nullptr;
};

// The first request is held by the host until the five-second limit cancels it. Its retry must
// then go behind the two requests that were already queued.
TEST_F(ContentControlTest, SendsOneRequestAtATimeInQueueOrderAndCancelsOneThatTimesOut) {
    const std::string held = Shared(kCat, kDog);
    ContentHostProcess host(testing::SampleContent(), {"--stall", held});
    Start(host);
    world.clock().SetFrameStep(0.05);  // long frames: the held request costs fewer polls
    // These flags do two jobs: a failed request is put back only while its flag is set, and a
    // cleared flag tells the test that the file has arrived.
    content->awaiting_result_text_SHARED = true;
    content->awaiting_enemy0_text_SHARED = true;
    content->awaiting_enemy1_text_SHARED = true;
    content->RequestFile(request_type::result_text_SHARED, kCat, kDog);
    content->RequestFile(request_type::enemy_0_text_SHARED, "bat", "bee");
    content->RequestFile(request_type::enemy_1_text_SHARED, "bat", "cactus");

    // While the first is held, nothing else goes out.
    size_t most_running = 0;
    // Samples the number of running requests each time the condition is checked, so an overlap
    // during the waits below would raise the maximum above one.
    const auto step_watching = [&](auto done) {
        return StepUntil([&] {
            most_running = std::max(most_running, content->client->running_count());
            return done();
        });
    };
    // Stays just under the five-second limit, so the held request is still the only one sent and
    // the other two are still queued.
    world.StepSeconds(4.5);
    EXPECT_EQ(host.RequestedPaths(), std::vector<std::string>{held});
    EXPECT_EQ(content->downloadQueue.size(), 2u);

    ASSERT_TRUE(step_watching([&] { return Logged("Request timed out after 5s: "); }));
    // The logged URL is percent-encoded, whereas the paths reported by the host are compared in
    // plain form.
    EXPECT_TRUE(Logged("Request timed out after 5s: " + host.base_url() + engine::PercentEncodePath(held)));

    // The retry waits 2 s at the rear; the two behind it, due now, go first.
    ASSERT_TRUE(step_watching([&] { return !content->awaiting_enemy1_text_SHARED; }));
    EXPECT_EQ(host.RequestedPaths(), (std::vector<std::string>{held, Shared("bat", "bee"), Shared("bat", "cactus")}));
    // The fourth request is the retry of the held file, sent after its delay has passed.
    ASSERT_TRUE(step_watching([&] { return host.RequestedPaths().size() == 4; }));
    EXPECT_EQ(host.RequestedPaths().back(), held);
    EXPECT_TRUE(Logged("retries=0"));
    // The abandoned request was cancelled, not left running beside the ones after it.
    EXPECT_EQ(most_running, 1u);
}

// The key is file and kind together. Both kinds here load the same picture of the pair, yet three
// calls leave two entries. The world is not stepped, so nothing leaves the queue before it is
// counted.
TEST_F(ContentControlTest, AsksOnceForTheSameFileAndKindButAgainUnderAnotherKind) {
    ContentHostProcess host(testing::SampleContent());
    Start(host);
    content->RequestFile(request_type::result_mini_sprite, kCat, kDog);
    content->RequestFile(request_type::result_mini_sprite, kCat, kDog);
    content->RequestFile(request_type::journal_image, kCat, kDog);
    EXPECT_EQ(content->downloadQueue.size(), 2u);
}

// Sends one good request and eight faulty ones through the same queue. Every case has a file of
// its own, so a fault switch set for one path cannot disturb another case.
TEST_F(ContentControlTest, ChecksStatusMediaTypeAndBodyOfEveryAnswer) {
    struct Case {
        std::string a, b;
        request_type kind;
        std::vector<std::string> fault;  // content-host switch and its argument, on this case's own file
        std::string logged;              // empty: the file is delivered
    };
    const auto path = [](const Case& c) { return ContentControl::RequestPath(c.kind, c.a, c.b); };
    // The media type is compared with regard to case, but parameters after it are ignored:
    // "TEXT/PLAIN" is refused while "text/plain; charset=utf-8" passes. The 404 case needs no
    // switch, because the host itself answers that way for this pair.
    std::vector<Case> cases = {
        {"cat", "dog", request_type::journal_SHARED, {}, ""},  // "text/plain; charset=utf-8" passes
        {"bat", "bee", request_type::enemy_0_text_SHARED, {"--type", "=TEXT/PLAIN"}, "Unexpected content-type: TEXT/PLAIN"},
        {"bat", "cactus", request_type::enemy_0_text_SHARED, {"--no-type", ""}, "Unexpected content-type: none"},
        {"cat", "dog", request_type::enemy_0_sprite, {"--type", "=text/plain"}, "Unexpected content-type: text/plain"},
        {"bat", "chameleon", request_type::enemy_0_text_SHARED, {"--empty", ""}, "Read zero bytes from: "},
        {"cat", "zebra", request_type::enemy_0_text_SHARED, {}, "HTTP error 404: Not Found"},
        {"bat", "crocodile", request_type::enemy_0_text_SHARED, {"--status", "=503"}, "HTTP error 503: Service Unavailable"},
        {"bat", "dolphin", request_type::result_video, {"--cut-body", ""}, "Read failed: "},
        {"bat", "eagle", request_type::enemy_0_text_SHARED, {"--slow-body", ""}, "Read timeout after 5s: "},
    };
    std::vector<std::string> switches;
    for (const auto& c : cases) {
        if (c.fault.empty()) continue;
        switches.push_back(c.fault[0]);
        // The switch argument is the path with the fault's suffix attached: "=503" gives path=503,
        // and an empty suffix gives the path alone.
        switches.push_back(path(c) + c.fault[1]);
    }
    ContentHostProcess host(testing::SampleContent(), switches);
    Start(host);
    // Failing kinds stay awaited, so they are retried; the passing one has a kind of its own.
    content->awaiting_journal_SHARED = true;
    content->awaiting_enemy0_text_SHARED = content->awaiting_enemy0_sprite = content->awaiting_result_video = true;
    for (const auto& c : cases) content->RequestFile(c.kind, c.a, c.b);

    const auto url = [&](const Case& c) { return host.base_url() + engine::PercentEncodePath(path(c)); };
    for (const auto& c : cases) {
        if (c.logged.empty()) continue;
        // Messages ending in a colon and a blank are followed by the URL, so it is added to the
        // expected text. "Read failed: " is the exception, and only its beginning is looked for.
        const bool names_url = c.logged.ends_with(": ") && !c.logged.starts_with("Read failed");
        const std::string line = names_url ? c.logged + url(c) : c.logged;
        EXPECT_TRUE(StepUntil([&] { return Logged(line); })) << line;
    }
    ASSERT_TRUE(StepUntil([&] { return !content->awaiting_journal_SHARED; }));
    // The leading slash is removed because joining the sample folder with an absolute path would
    // discard the folder.
    const auto expected = engine::ReadAllText(testing::SampleContent() / Shared("cat", "dog").substr(1));
    ASSERT_TRUE(expected);
    EXPECT_EQ(content->journal_SHARED, *expected);
    // Every failure was put back for another try.
    EXPECT_EQ(content->downloadQueue.size() + content->client->running_count(), cases.size() - 1);
}

// Requests every kind once for a pair whose first name contains a blank, and compares the paths in
// the order they reached the host.
TEST_F(ContentControlTest, FetchesEveryKindFromItsOwnPath) {
    ContentHostProcess host(testing::SampleContent());
    Start(host);
    // The language must be set before the requests are made, as it decides the file name of the
    // translated texts: "hindi" becomes "Hindi in Devanagari script".
    engine::PlayerPrefs::SetString("lang", "hindi");
    const std::string pair = "/black hole/x cat/black hole x cat";
    const std::string base = "/black hole/base/black hole base";
    // The order of this table is the order of the requests, and so also the expected order at the
    // host.
    const std::pair<request_type, std::string> kinds[] = {
        {request_type::result_mini_sprite, pair + " (mini_2).webp"},
        {request_type::result_text_translated, pair + " (stats_Hindi in Devanagari script).txt"},
        {request_type::result_text_SHARED, pair + " (stats_SHARED_3).txt"},
        {request_type::enemy_0_sprite, pair + " (mini_2).webp"},
        {request_type::enemy_0_text_translated, pair + " (stats_Hindi in Devanagari script).txt"},
        {request_type::enemy_0_text_SHARED, pair + " (stats_SHARED_3).txt"},
        {request_type::enemy_1_sprite, pair + " (mini_2).webp"},
        {request_type::enemy_1_text_translated, pair + " (stats_Hindi in Devanagari script).txt"},
        {request_type::enemy_1_text_SHARED, pair + " (stats_SHARED_3).txt"},
        {request_type::enemy_2_sprite, pair + " (mini_2).webp"},
        {request_type::enemy_2_text_translated, pair + " (stats_Hindi in Devanagari script).txt"},
        {request_type::enemy_2_text_SHARED, pair + " (stats_SHARED_3).txt"},
        {request_type::version, "/_LISTS/version_zorbel.txt"},
        {request_type::journal_image, pair + " (mini_2).webp"},
        {request_type::journal_SHARED, pair + " (stats_SHARED_3).txt"},
        {request_type::base_creature_video, base + " (vid_2).mp4"},
        {request_type::base_creature_seed, base + " (seed_2).txt"},
        {request_type::result_video, pair + " (vid_2).mp4"},
    };
    std::vector<std::string> expected_paths;
    for (const auto& [kind, path] : kinds) {
        // The version file belongs to no pair and gets an empty second name. The two base kinds do
        // receive "cat", but their expected paths show that it plays no part.
        content->RequestFile(kind, "black hole", kind == request_type::version ? "" : "cat");
        expected_paths.push_back(path);
    }
    content->awaiting_result_sprite = content->awaiting_result_text_translated = content->awaiting_result_text_SHARED =
        content->awaiting_result_video = true;
    // Waits for exactly as many requests as there are kinds, with nothing queued or running. A
    // single retry would push the count past that number, and the wait would fail.
    ASSERT_TRUE(StepUntil([&] { return host.Requests().size() == std::size(kinds) && content->downloadQueue.empty() &&
                                       content->client->running_count() == 0; }));
    EXPECT_EQ(host.RequestedPaths(), expected_paths);
    EXPECT_TRUE(host.Requests()[0].user_agent.starts_with("TivvleApp/1.0 (ZorbelEngine 1.0; "))
        << host.Requests()[0].user_agent;

    // The raw bytes are kept beside the decoded picture, and they must equal the sample file
    // exactly.
    EXPECT_EQ(content->journal_spr_bytes, *engine::ReadAllBytes(testing::SampleContent() / (pair.substr(1) + " (mini_2).webp")));
    EXPECT_NE(content->journal_spr, nullptr);
    EXPECT_EQ(ContentVersions::recv_zl, 1000);
}

// Two files that always fail are requested side by side. The first is tried six times; its sixth
// failure empties the whole queue, including the other file's waiting retry.
TEST_F(ContentControlTest, RetriesAfterGrowingDelaysThenPurgesTheQueue) {
    const std::string failing = Shared(kCat, kDog);
    const std::string other = Shared("bat", "bee");
    ContentHostProcess host(testing::SampleContent(), {"--status", failing + "=500", "--status", other + "=500"});
    Start(host);
    content->awaiting_result_text_SHARED = content->awaiting_enemy0_text_SHARED = true;
    content->RequestFile(request_type::result_text_SHARED, kCat, kDog);
    content->RequestFile(request_type::enemy_0_text_SHARED, "bat", "bee");

    std::vector<float> sent;  // game time at which each try of `failing` reached the host
    // The condition returns false on purpose, so the world runs for the full 40 seconds. The
    // delays add up to 2 + 3 + 4 + 5 + 6 = 20 seconds, which leaves ample time for an unwanted
    // seventh try to show up.
    StepUntil([&] {
        const auto paths = host.RequestedPaths();
        // When the host has seen more tries than are noted here, the current game time is recorded
        // as that of the new try.
        if (size_t(std::count(paths.begin(), paths.end(), failing)) > sent.size()) sent.push_back(engine::Time::time());
        return false;
    }, 40);
    ASSERT_EQ(sent.size(), 6u);
    for (size_t i = 1; i < sent.size(); ++i) {
        const float delay = float(i + 1);  // 2, 3, 4, 5 and 6 s
        EXPECT_GE(sent[i] - sent[i - 1], delay) << "try " << i;
        // The upper bound allows half a second for the failed answer and for the frames in which
        // the queue is looked at.
        EXPECT_LT(sent[i] - sent[i - 1], delay + 0.5f) << "try " << i;
    }
    // Each retry logs its count starting from zero, so five retries give 0 to 4. The sixth failure
    // purges and logs no further count.
    for (int n = 0; n <= 4; ++n) EXPECT_TRUE(Logged("retries=" + std::to_string(n))) << n;
    EXPECT_FALSE(Logged("retries=5"));
    EXPECT_TRUE(Logged("HTTP error 500: Internal Server Error"));

    // The purge took the other request's retry too: it went out five times only.
    const auto paths = host.RequestedPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), other), 5);
    EXPECT_TRUE(content->downloadQueue.empty());
    EXPECT_TRUE(content->awaiting_result_text_SHARED) << "a purge leaves the awaited flags";
}

// The flag is looked at when a request fails, not when a queued retry is sent. Clearing it after
// the first failure therefore allows one more request, whose failure is then dropped.
TEST_F(ContentControlTest, DropsAFailingRequestWhoseReceiverNoLongerWaits) {
    const std::string failing = Shared(kCat, kDog);
    ContentHostProcess host(testing::SampleContent(), {"--status", failing + "=500"});
    Start(host);
    content->awaiting_result_text_SHARED = true;
    content->RequestFile(request_type::result_text_SHARED, kCat, kDog);
    ASSERT_TRUE(StepUntil([&] { return Logged("retries=0"); }));
    content->awaiting_result_text_SHARED = false;
    // Ten seconds cover the two-second delay of the first retry and would also reveal a second one
    // three seconds later.
    world.StepSeconds(10);
    EXPECT_EQ(host.Requests().size(), 2u) << "the queued retry still goes out once";
    EXPECT_TRUE(content->downloadQueue.empty());
    EXPECT_FALSE(Logged("retries=1"));
}

TEST_F(ContentControlTest, ARequestThatCannotBeHandledDoesNotStopTheQueue) {
    // A kind outside the table, and a "picture" that is a video.
    const std::string video = ContentControl::PairFilePath(kCat, kDog, ContentControl::kVideoTail);
    // The host labels the video as a picture, so the answer passes the media type check and fails
    // only when it is decoded.
    ContentHostProcess host(testing::SampleContent(), {"--type", video + "=image/webp"});
    Start(host);
    content->awaiting_journal_image = content->awaiting_journal_SHARED = true;
    // Calls Download directly with a ready URL, because a kind outside the table has no path that
    // RequestFile could look up.
    content->Download(content->ContentUrl(Shared(kCat, kDog)), kCat, kDog, request_type(40),
                      ContentControl::add_at::rear_of_queue);
    content->Download(content->ContentUrl(video), kCat, kDog, request_type::journal_image,
                      ContentControl::add_at::rear_of_queue);
    // An ordinary request behind the two bad ones; its arrival proves that the queue kept moving.
    content->RequestFile(request_type::journal_SHARED, kCat, kDog);
    ASSERT_TRUE(StepUntil([&] { return !content->awaiting_journal_SHARED; }));
    EXPECT_TRUE(Logged("cannot decode the picture"));
    EXPECT_EQ(content->journal_spr, nullptr);
    EXPECT_TRUE(content->awaiting_journal_image) << "not retried, and left as it was";
    EXPECT_TRUE(content->downloadQueue.empty());
}

// The setting must match in lower case. "French" with a capital, an unsupported language and an
// empty setting all fall back to English.
TEST(ContentPaths, LanguageWordsFollowTheExactSetting) {
    const std::pair<const char*, const char*> cases[] = {
        {"english", "English"},   {"french", "French"},        {"indonesian", "Indonesian"},
        {"portuguese", "Portuguese"}, {"italian", "Italian"}, {"vietnamese", "Vietnamese"},
        {"spanish", "Spanish"},   {"hindi", "Hindi in Devanagari script"},
        {"French", "English"},    {"German", "English"},       {"", "English"},
    };
    for (const auto& [lang, word] : cases) EXPECT_EQ(ContentControl::LanguageFileWord(lang), word) << lang;
}

TEST(ContentPaths, MediaTypesAndCategoriesOfTheKinds) {
    EXPECT_EQ(ContentControl::ExpectedMediaType(request_type::journal_image), "image/webp");
    EXPECT_EQ(ContentControl::ExpectedMediaType(request_type::base_creature_seed), "text/plain");
    EXPECT_EQ(ContentControl::ExpectedMediaType(request_type::result_video), "video/mp4");
    EXPECT_EQ(ContentControl::CategoryOf(request_type::version), ContentControl::DownloadCategory::Text);
    EXPECT_EQ(ContentControl::CategoryOf(request_type::enemy_2_sprite), ContentControl::DownloadCategory::Image);
    EXPECT_EQ(ContentControl::CategoryOf(request_type::base_creature_video), ContentControl::DownloadCategory::Video);
    // There are 18 kinds, numbered from 0, so 18 is the first value past the end and -1 the first
    // before the start. Both must throw instead of reading outside the table.
    EXPECT_THROW(ContentControl::ExpectedMediaType(request_type(18)), std::out_of_range);
    EXPECT_THROW(ContentControl::ExpectedMediaType(request_type(-1)), std::out_of_range);
}

}  // namespace
}  // namespace zorbel
