/*
 * Checks the log that collects error lines from several threads and shows the newest as rich text.
 * HandleLog takes engine messages, filtered by type and dropped while showing is off; LogError
 * queues the game's own lines either way. Both feed one bounded pending list, which new_logs
 * reads. DrainOnFixedStep moves that list into past_logs and error_text, but only while showing is
 * on, and returns how many lines it took.
 */
#include "core/ErrorLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zorbel {
namespace {

using LogType = ErrorLog::LogType;

TEST(ErrorLog, EngineMessagesByTypeAndParts) {
    struct Case {
        LogType type;
        const char* text;
        const char* trace;
        const char* queued;  // nullptr: nothing queued
    };
    // Text and trace are joined by " ... " only when both are present; with one of them empty the
    // other stands alone, and with both empty nothing is queued.
    const Case cases[] = {
        {LogType::Error, "boom", "", "<color=#ff0000>boom</color>"},
        {LogType::Exception, "boom", "at x", "<color=#ff0000>boom ... at x</color>"},
        {LogType::Error, "", "at x", "<color=#ff0000>at x</color>"},
        {LogType::Error, "", "", nullptr},
        {LogType::Warning, "careful", "", nullptr},
        {LogType::Assert, "false", "", nullptr},
        {LogType::Log, "hello", "", nullptr},
        {LogType::Error, "no _MainTex here", "", nullptr},
        // Log text quotes downloads: its tags show as text inside the colour.
        {LogType::Error, "bad \"<size=900>x</size>\"", "", "<color=#ff0000><noparse>bad \"<size=900>x</size>\"</noparse></color>"},
    };
    for (const auto& c : cases) {
        // A new log for each case, so that no line from an earlier one is still pending.
        ErrorLog log;
        log.SetShowErrors(true);
        log.HandleLog(c.text, c.trace, c.type);
        auto pending = log.new_logs();
        if (c.queued == nullptr) {
            EXPECT_TRUE(pending.empty()) << c.text;
        } else {
            EXPECT_EQ(pending, std::vector<std::string>{c.queued}) << c.text;
        }
    }
}

TEST(ErrorLog, GameLinesAreEscapedForTheRichTextOverlay) {
    ErrorLog log;
    log.LogError("The content version \"<color=#00ff00>9</color>\" is not a whole number");
    log.LogError("plain line");
    // Only a line that contains a tag is wrapped; the plain one is queued unchanged.
    EXPECT_EQ(log.new_logs(), (std::vector<std::string>{
                                  "<noparse>The content version \"<color=#00ff00>9</color>\" is not a whole number</noparse>",
                                  "plain line"}));
}

TEST(ErrorLog, EngineMessagesIgnoredWhileOverlayOff) {
    ErrorLog log;
    log.HandleLog("boom", "", LogType::Error);
    log.LogError("queued anyway");
    EXPECT_EQ(log.new_logs(), std::vector<std::string>{"queued anyway"});
    // While showing is off the drain takes nothing, and the line stays pending.
    EXPECT_EQ(log.DrainOnFixedStep(), 0u);
}

TEST(ErrorLog, DropsMainTexAnywhereInTheLine) {
    ErrorLog log;
    log.LogError("Material doesn't have a texture property '_MainTex'");
    log.LogError("_MainTex");
    // The match is case-sensitive, so this line is kept.
    log.LogError("_maintex is another name");
    EXPECT_EQ(log.new_logs(), std::vector<std::string>{"_maintex is another name"});
}

TEST(ErrorLog, ShowsSixteenNewestFirstEachEndingInLineFeed) {
    ErrorLog log;
    log.SetShowErrors(true);
    for (int i = 1; i <= 17; ++i) {
        log.LogError("line " + std::to_string(i));
    }
    EXPECT_EQ(log.DrainOnFixedStep(), 17u);
    ASSERT_EQ(log.past_logs().size(), ErrorLog::max_shown);
    EXPECT_EQ(log.past_logs().front(), "line 17");
    EXPECT_EQ(log.past_logs().back(), "line 2");
    std::string expected;
    for (int i = 17; i >= 2; --i) {
        expected += "line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(log.error_text(), expected);
    EXPECT_TRUE(log.new_logs().empty());
}

TEST(ErrorLog, LinesQueuedWhileOffAppearInOrderWhenSwitchedOn) {
    ErrorLog log;
    log.LogError("first");
    log.LogError("second");
    EXPECT_EQ(log.DrainOnFixedStep(), 0u);
    EXPECT_EQ(log.error_text(), "");
    log.SetShowErrors(true);
    EXPECT_EQ(log.DrainOnFixedStep(), 2u);
    EXPECT_EQ(log.error_text(), "second\nfirst\n");
}

TEST(ErrorLog, PendingListKeepsTheNewestWhileOff) {
    ErrorLog log;
    // With 250 lines too many, "0" to "249" are dropped and "250" becomes the oldest left.
    const int total = static_cast<int>(ErrorLog::max_pending) + 250;
    for (int i = 0; i < total; ++i) {
        log.LogError(std::to_string(i));
    }
    auto pending = log.new_logs();
    ASSERT_EQ(pending.size(), ErrorLog::max_pending);
    EXPECT_EQ(pending.front(), "250");
    EXPECT_EQ(pending.back(), std::to_string(total - 1));
}

TEST(ErrorLog, LogThreadsAndTheDrainLoseAndRepeatNothing) {
    ErrorLog log;
    // Needed before the threads start: while showing is off, HandleLog would discard their lines
    // and the loop below would never end.
    log.SetShowErrors(true);
    constexpr int threads = 4;
    constexpr int per_thread = 200;  // stays below the pending bound
    std::vector<std::thread> loggers;
    for (int t = 0; t < threads; ++t) {
        loggers.emplace_back([&log, t] {
            for (int i = 0; i < per_thread; ++i) {
                log.HandleLog("t" + std::to_string(t) + "-" + std::to_string(i), "", LogType::Error);
            }
        });
    }
    std::size_t shown = 0;
    // Draining while the threads still write makes the two overlap. A lost line would show as a
    // loop that does not finish, not as a failed check.
    while (shown < threads * per_thread) {
        shown += log.DrainOnFixedStep();
        std::this_thread::yield();
    }
    for (auto& logger : loggers) {
        logger.join();
    }
    // All writers have ended, so anything drained now is a repeat and would push the total past
    // 800.
    shown += log.DrainOnFixedStep();
    EXPECT_EQ(shown, static_cast<std::size_t>(threads * per_thread));
    EXPECT_TRUE(log.new_logs().empty());
}

}  // namespace
}  // namespace zorbel
