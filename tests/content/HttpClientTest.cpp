// The HTTP client against the real content host on 127.0.0.1.
#include "engine/net/HttpClient.h"
#include "engine/core/World.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpTaskState;
using zorbel::testing::ContentHostProcess;

namespace fs = std::filesystem;

// Requests send this path percent-encoded, while the host's options and its request log take it
// raw. On disk it is joined as kPath + 1, because with the leading slash std::filesystem would
// take it for an absolute path and drop the content folder before it.
constexpr const char* kPath = "/cat/x dog/cat x dog (stats_SHARED_3).txt";

// Polls, letting each poll wait for loopback traffic, until `done` holds or a
// generous bound is used up.
template <class Done>
bool PollUntil(HttpClient& client, Done done) {
    // The condition is tested before each poll, so nothing is polled once it holds. With the
    // fixture's poll wait of 10 ms, 1000 polls come to about 10 s of waiting at most.
    for (int i = 0; i < 1000 && !done(); ++i) client.Poll();
    return done();
}

// The body's state is the one to wait on, as the response completes with its headers while the
// body may still be arriving. Any ending counts: completed, faulted or canceled.
bool Finished(const HttpRequest& request) { return request.body_state() != HttpTaskState::running; }

std::string BodyText(const HttpRequest& request) { return std::string(request.body().begin(), request.body().end()); }

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps line ends as they are, for a byte-for-byte comparison with a received
    // body.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() { client.set_poll_wait(std::chrono::milliseconds(10)); }
    HttpClient client;
};

TEST(PercentEncodePath, KeepsPathCharactersAndEncodesTheRest) {
    // The path goes in raw: a bare percent sign becomes %25, and ? and # are encoded because a URL
    // would otherwise end its path there. A character outside ASCII is encoded byte by byte, so
    // the UTF-8 bytes C3 A9 give %C3%A9.
    const std::pair<const char*, const char*> cases[] = {
        {"/cat/x dog/cat x dog (mini_2).webp", "/cat/x%20dog/cat%20x%20dog%20(mini_2).webp"},
        {"/_LISTS/version_zorbel.txt", "/_LISTS/version_zorbel.txt"},
        {"/100%/a?b#c", "/100%25/a%3Fb%23c"},
        {"/caf\xC3\xA9", "/caf%C3%A9"},
        {"/a+b,c;d=e:f@g~h", "/a+b,c;d=e:f@g~h"},
    };
    for (const auto& [raw, encoded] : cases) EXPECT_EQ(engine::PercentEncodePath(raw), encoded) << raw;
}

TEST(MediaTypeOf, DropsParametersAndBlanksButKeepsCase) {
    EXPECT_EQ(engine::MediaTypeOf(" text/plain; charset=utf-8"), "text/plain");
    EXPECT_EQ(engine::MediaTypeOf("TEXT/PLAIN"), "TEXT/PLAIN");
    EXPECT_EQ(engine::MediaTypeOf("video/mp4"), "video/mp4");
    EXPECT_EQ(engine::MediaTypeOf(""), "");
}

TEST(HttpRequestReading, AStatusIsThreeDigitsAndOnlyAFinalOneCompletesTheResponse) {
    struct Case {
        const char* line;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found\r\n", 404, "Not Found"},
        {"HTTP/2 200\r\n", 200, ""},
        {"HTTP/1.1 100 Continue\r\n", 100, "Continue"},  // the final response is still to come
        {"HTTP/1.1 99999999999 Overflow\r\n", 0, ""},  // once beyond an int
        {"HTTP/1.1 2000 OK\r\n", 0, ""},
        {"HTTP/1.1 20 OK\r\n", 0, ""},
        {"HTTP/1.1 2x0 OK\r\n", 0, ""},
        {"HTTP/1.1\r\n", 0, ""},
    };
    for (const Case& c : cases) {
        HttpRequest request("http://127.0.0.1/", 16);
        request.ReadHeaderLine(c.line);
        EXPECT_EQ(request.status(), c.status) << c.line;
        EXPECT_EQ(request.reason_phrase(), c.reason) << c.line;
        // The blank line ends a header block. After 404 or 200 that completes the response; after
        // 100, or after a malformed line that left the status at 0, it does not.
        request.ReadHeaderLine("\r\n");
        EXPECT_EQ(request.response_state() == HttpTaskState::completed, c.status >= 200) << c.line;
    }
    // The body keeps to its bound, and nothing more is taken once it is passed.
    HttpRequest request("http://127.0.0.1/", 4);
    EXPECT_TRUE(request.TakeBodyPiece("abc"));
    // Three bytes are held and two more would make 5, over the bound of 4, so the piece is refused
    // whole rather than cut to fit.
    EXPECT_FALSE(request.TakeBodyPiece("de"));
    // One byte would still fit beside "abc", but a refusal is final.
    EXPECT_FALSE(request.TakeBodyPiece("f"));
    EXPECT_EQ(BodyText(request), "abc");
}

// On the fast clock a poll may wait until the frame's real time is up: a
// loopback request then ends within one poll, in the same frame on any machine.
TEST(HttpClientInAWorld, CountsItsRequestsInFlightAndEndsAQuickOneWithinTheFrame) {
    ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::TestWorldOptions(folder.path()));
    HttpClient client;
    auto canceled = client.Get(host.base_url() + engine::PercentEncodePath(kPath));
    // No poll has run yet: Get alone counts the request as in flight, and Cancel alone takes it
    // out again.
    EXPECT_TRUE(world.exchanges().any());
    client.Cancel(*canceled);
    EXPECT_FALSE(world.exchanges().any());

    // Twenty seconds is only the limit on the wait. The single Poll below is the point, since a
    // loop like PollUntil would also pass with a request that needed several polls.
    world.exchanges().SetWaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(20));
    auto request = client.Get(host.base_url() + engine::PercentEncodePath(kPath));
    client.Poll();
    EXPECT_EQ(request->body_state(), HttpTaskState::completed);
    EXPECT_EQ(BodyText(*request), ReadFile(zorbel::testing::SampleContent() / (kPath + 1)));
    EXPECT_FALSE(world.exchanges().any());
}

TEST_F(HttpClientTest, GetsAFileWhosePathHoldsBlanksAndParentheses) {
    ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    client.set_user_agent("ZorbelTest/1.0 (unit)");
    auto request = client.Get(host.base_url() + engine::PercentEncodePath(kPath));
    ASSERT_TRUE(PollUntil(client, [&] { return Finished(*request); }));

    EXPECT_EQ(request->response_state(), HttpTaskState::completed);
    EXPECT_EQ(request->body_state(), HttpTaskState::completed);
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->reason_phrase(), "OK");
    EXPECT_EQ(request->media_type(), "text/plain");
    EXPECT_EQ(BodyText(*request), ReadFile(zorbel::testing::SampleContent() / (kPath + 1)));
    ASSERT_EQ(host.Requests().size(), 1u);
    // The host logs the decoded path, so it compares equal to the raw kPath and not to the encoded
    // form that was sent.
    EXPECT_EQ(host.Requests()[0].path, kPath);
    EXPECT_EQ(host.Requests()[0].user_agent, "ZorbelTest/1.0 (unit)");
    EXPECT_EQ(client.running_count(), 0u);
}

TEST_F(HttpClientTest, ReportsEachWayAnAnswerCanGoWrong) {
    const std::string missing = "/nowhere/at all.txt";
    const std::string cut = "/cat/x dog/cat x dog (vid_2).mp4";
    const std::string untyped = "/cat/x dog/cat x dog (mini_2).webp";
    const std::string teapot = "/_LISTS/version_zorbel.txt";
    // Each option spoils one path, given raw, so that different outcomes can run side by side on
    // one client.
    ContentHostProcess host(zorbel::testing::SampleContent(),
                            {"--cut-body", cut, "--no-type", untyped, "--status", teapot + "=418"});
    ASSERT_TRUE(host.running());

    auto not_found = client.Get(host.base_url() + engine::PercentEncodePath(missing));
    auto cut_short = client.Get(host.base_url() + engine::PercentEncodePath(cut));
    auto no_type = client.Get(host.base_url() + engine::PercentEncodePath(untyped));
    auto status = client.Get(host.base_url() + teapot);
    ASSERT_TRUE(PollUntil(client, [&] {
        return Finished(*not_found) && Finished(*cut_short) && Finished(*no_type) && Finished(*status);
    }));

    // An HTTP error status is still a whole answer: the body completes, and the caller has to look
    // at the status to see that the file was not there.
    EXPECT_EQ(not_found->status(), 404);
    EXPECT_EQ(not_found->reason_phrase(), "Not Found");
    EXPECT_EQ(not_found->body_state(), HttpTaskState::completed);

    // The headers came through whole, so the response is completed with status 200; only the body
    // state and the error text tell that the data is incomplete.
    EXPECT_EQ(cut_short->response_state(), HttpTaskState::completed);
    EXPECT_EQ(cut_short->status(), 200);
    EXPECT_EQ(cut_short->body_state(), HttpTaskState::faulted);
    EXPECT_FALSE(cut_short->error().empty());

    EXPECT_EQ(no_type->status(), 200);
    // A missing media type gives no value, not an empty string, and does not cost the body.
    EXPECT_EQ(no_type->media_type(), std::nullopt);
    EXPECT_FALSE(no_type->body().empty());

    EXPECT_EQ(status->status(), 418);
    EXPECT_EQ(status->reason_phrase(), "I'm a teapot");
}

TEST_F(HttpClientTest, CancelStopsARequestTheHostHoldsBack) {
    const std::string slow = "/cat/x dog/cat x dog (vid_2).mp4";
    ContentHostProcess host(zorbel::testing::SampleContent(), {"--slow-body", slow, "--stall", kPath});
    ASSERT_TRUE(host.running());
    auto stalled = client.Get(host.base_url() + engine::PercentEncodePath(kPath));
    auto slow_body = client.Get(host.base_url() + engine::PercentEncodePath(slow));
    // Waits for the slow request's headers only, to catch it between response and body.
    ASSERT_TRUE(PollUntil(client, [&] { return slow_body->response_state() != HttpTaskState::running; }));
    EXPECT_EQ(slow_body->response_state(), HttpTaskState::completed);
    EXPECT_EQ(slow_body->body_state(), HttpTaskState::running);
    EXPECT_EQ(stalled->response_state(), HttpTaskState::running);
    EXPECT_EQ(client.running_count(), 2u);

    client.Cancel(*stalled);
    client.Cancel(*slow_body);
    // Cancel changes only what is still running: before the headers both states become canceled,
    // after them the response stays completed. The running count falls to 0 without a poll.
    EXPECT_EQ(stalled->response_state(), HttpTaskState::canceled);
    EXPECT_EQ(stalled->body_state(), HttpTaskState::canceled);
    EXPECT_EQ(slow_body->response_state(), HttpTaskState::completed);
    EXPECT_EQ(slow_body->body_state(), HttpTaskState::canceled);
    EXPECT_EQ(client.running_count(), 0u);
    client.Poll();  // nothing left to move on; a canceled request stays as it is
    EXPECT_EQ(stalled->body_state(), HttpTaskState::canceled);
}

TEST_F(HttpClientTest, TheClientTimeoutCancelsAndOtherSchemesAreRefused) {
    ContentHostProcess host(zorbel::testing::SampleContent(), {"--stall", kPath});
    ASSERT_TRUE(host.running());
    // The client's own timeout is wall-clock time by nature; a short one keeps this quick.
    client.set_timeout(std::chrono::milliseconds(200));
    auto stalled = client.Get(host.base_url() + engine::PercentEncodePath(kPath));
    auto file = client.Get("file:///etc/hostname");
    ASSERT_TRUE(PollUntil(client, [&] { return Finished(*stalled) && Finished(*file); }));
    // The timeout ends in the same state as a call to Cancel, whereas a scheme the client does not
    // take is a fault.
    EXPECT_EQ(stalled->response_state(), HttpTaskState::canceled);
    EXPECT_EQ(file->response_state(), HttpTaskState::faulted);
    EXPECT_TRUE(file->body().empty());
}

// A careless host: a body without end, or one larger than the caller takes.
// The transfer is aborted as the bytes pass the bound, and the client never
// holds more than the bound.
TEST_F(HttpClientTest, ABodyPastItsBoundIsAbortedWhileItArrives) {
    const std::string video = "/cat/x dog/cat x dog (vid_2).mp4";
    ContentHostProcess host(zorbel::testing::SampleContent(), {"--endless", video});
    ASSERT_TRUE(host.running());
    struct Case {
        const char* name;
        std::string path;
        size_t bound;
    };
    const Case cases[] = {
        {"endless body", video, size_t{1} << 20},
        {"announced length over the bound", kPath, 100},
    };
    for (const Case& c : cases) {
        std::shared_ptr<HttpRequest> request;
        const auto growth = zorbel::testing::PeakMemoryGrowth([&] {
            request = client.Get(host.base_url() + engine::PercentEncodePath(c.path), c.bound);
            ASSERT_TRUE(PollUntil(client, [&] { return Finished(*request); })) << c.name;
        });
        EXPECT_EQ(request->body_state(), HttpTaskState::faulted) << c.name;
        EXPECT_NE(request->error().find("larger than the " + std::to_string(c.bound) + " bytes"), std::string::npos)
            << c.name << ": " << request->error();
        // What arrived before the abort is dropped, so a caller cannot take a part for the whole;
        // a bare HttpRequest fed past its bound keeps its earlier pieces.
        EXPECT_TRUE(request->body().empty()) << c.name;
        EXPECT_EQ(client.running_count(), 0u) << c.name;
        // The growth is checked only where it could be measured. The limit of 16 MiB leaves room
        // above the larger bound of 1 MiB.
        if (growth) {
            EXPECT_LT(*growth, 16 * zorbel::testing::kMiB) << c.name;
        }
    }
}

}  // namespace
