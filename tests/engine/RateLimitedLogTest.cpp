// A flood of one kind of log line becomes its first line and a summary a
// second, on the World's simulated clock.
#include "engine/core/RateLimitedLog.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class RateLimitedLogTest : public testing::WorldTest {
protected:
    // `per_frame` lines in each of `frames` frames, flushed at every frame's end.
    void Flood(int frames, int per_frame) {
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < per_frame; ++i) log.Add(Now(), "text " + std::to_string(sent++));
            log.Flush(Now());
            world.Step();
        }
    }
    void Quiet(double seconds) {
        for (const double until = Now() + seconds; Now() < until;) {
            log.Flush(Now());
            world.Step();
        }
    }
    static double Now() { return Time::realtimeSinceStartupAsDouble(); }

    int sent = 0;
    std::vector<std::string> lines;
    RateLimitedLog log{"refused", "lobby texts", [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(RateLimitedLogTest, ABurstIsItsFirstLineThenOneSummaryASecondNamingTheLast) {
    // 64 texts a frame for 1.2 s of 60 frames a second: 4608 texts.
    Flood(72, 64);
    Quiet(2.5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "text 0");
    // About a second's texts each (3840 and 768), every text counted once.
    int counted = 0;
    for (const std::string& summary : {lines[1], lines[2]}) {
        ASSERT_TRUE(summary.starts_with("refused ")) << summary;
        const int count = std::stoi(summary.substr(8));
        EXPECT_EQ(summary, "refused " + std::to_string(count) + " lobby texts in the last second (last: text " +
                               std::to_string(counted + count) + ")");
        counted += count;
    }
    EXPECT_EQ(counted, 4607);
    EXPECT_NEAR(std::stoi(lines[1].substr(8)), 3840, 64);
}

TEST_F(RateLimitedLogTest, LinesASecondApartAreEachWrittenAtOnce) {
    for (int i = 0; i < 3; ++i) {
        Flood(1, 1);
        EXPECT_EQ(lines.size(), static_cast<size_t>(i + 1)) << "text " << i << " waits for a summary";
        Quiet(1.1);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"text 0", "text 1", "text 2"}));
    // Two at once: the second is told a second later, without another line to bring it out.
    Flood(1, 2);
    Quiet(1.1);
    EXPECT_EQ(lines.back(), "refused 1 lobby texts in the last second (last: text 4)");
    // At the end of what makes them, what is held is told at once (a summary
    // began a new second: all three are held), and the next line starts afresh.
    Flood(1, 3);
    log.Finish();
    EXPECT_EQ(lines.back(), "refused 3 lobby texts in the last second (last: text 7)");
    Flood(1, 1);
    EXPECT_EQ(lines.back(), "text 8");
}

}  // namespace
}  // namespace engine
