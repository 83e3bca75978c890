// The terminal's command language and command line: what each form means,
// and a message that says how to write it for each form that is wrong.
#include "app/zorbel/Command.h"
#include "app/zorbel/Options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace zorbel::terminal {
namespace {

using ::testing::HasSubstr;
using Kind = Command::Kind;

// ParseCommand answers in two layers: the outer result fails with a message for a wrong form, and
// the optional inside it is empty when the line holds no command.
TEST(CommandTest, ParsesEachForm) {
    struct Case {
        const char* line;
        Kind kind;
        // What it counts depends on the kind: the button's number for TapIndex, which of several
        // equal labels for TapLabel, how many times to scroll, or how many characters to erase. A
        // form that leaves it out reads 1, except a bare "erase", where 0 means the whole text.
        int index;
        const char* text;
    };
    const Case cases[] = {
        {"tap 3", Kind::TapIndex, 3, ""},
        {"tap \"NEXT >\"", Kind::TapLabel, 1, "NEXT >"},
        {"  tap \"CAT\"   2 ", Kind::TapLabel, 2, "CAT"},
        {"tap \"say \\\"hi\\\"\"", Kind::TapLabel, 1, "say \"hi\""},
        {"type \"Ada\"", Kind::Type, 1, "Ada"},
        {"scroll down", Kind::Scroll, 1, ""},
        {"scroll up 3", Kind::Scroll, 3, ""},
        {"expect \"MAIN MENU\"", Kind::Expect, 1, "MAIN MENU"},
        {"help", Kind::Help, 1, ""},
        {"key W", Kind::Key, 1, "w"},
        {"key d 2.5", Kind::Key, 1, "d"},
        {"erase", Kind::Erase, 0, ""},
        {"erase 3", Kind::Erase, 3, ""},
    };
    for (const Case& c : cases) {
        auto parsed = ParseCommand(c.line);
        // Both layers are asserted before the fields are read, as neither may be dereferenced when
        // empty. A failed assertion ends the test, so the cases after it are not tried.
        ASSERT_TRUE(parsed) << c.line << ": " << parsed.error().message;
        ASSERT_TRUE(*parsed) << c.line;
        EXPECT_EQ((*parsed)->kind, c.kind) << c.line;
        EXPECT_EQ((*parsed)->index, c.index) << c.line;
        EXPECT_EQ((*parsed)->text, c.text) << c.line;
    }
    // Direction, size and seconds have no column in the table, so they are checked one by one from
    // here.
    EXPECT_FALSE(ParseCommand("scroll up")->value().down);
    const Command resize = **ParseCommand("resize 1600x2560");
    EXPECT_EQ(resize.size.width, 1600);
    EXPECT_EQ(resize.size.height, 2560);
    // A key without seconds is held for one.
    EXPECT_EQ(ParseCommand("key W")->value().seconds, 1);
    EXPECT_EQ(ParseCommand("key d 2.5")->value().seconds, 2.5);
    // The limit itself is still allowed; the next test has 86400.5 refused.
    EXPECT_EQ(ParseCommand("wait 86400")->value().seconds, kLongestWait);
    // The single star opens only the outer result: the line parsed well and holds no command,
    // which is not an error.
    EXPECT_FALSE(*ParseCommand("   "));
    EXPECT_FALSE(*ParseCommand("# a comment"));
}

TEST(CommandTest, AWrongFormSaysHowToWriteIt) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Numbers at the edges matter here: buttons count from 1, so "tap 0" is wrong, and 1e308 still
    // fits a double, so it is the limit of a day that must stop it, not a failure to read the
    // number.
    const Case cases[] = {
        {"tap", "tap takes a button number or a quoted label"},
        {"tap 0", "tap takes a button number or a quoted label"},
        {"tap \"CAT\" two", "tap takes a button number or a quoted label"},
        {"tap \"CAT", "expected a quoted text"},
        {"type", "type takes a quoted text"},
        {"type \"a\" b", "text after the closing quote"},
        {"expect", "expect takes a quoted text"},
        {"scroll", "scroll takes up or down"},
        {"scroll sideways", "scroll takes up or down"},
        {"scroll down 0", "scroll takes up or down"},
        {"resize 99x2400", "resize takes WIDTHxHEIGHT"},
        {"resize big", "resize takes WIDTHxHEIGHT"},
        {"wait", "wait takes seconds"},
        {"key", "key takes W, A, S or D"},
        {"key Q", "key takes W, A, S or D"},
        {"key WA", "key takes W, A, S or D"},
        {"key A -1", "key takes W, A, S or D"},
        {"wait -1", "wait takes seconds"},
        {"wait 86400.5", "wait takes at most a day (86400 seconds)"},
        {"wait 1e308", "wait takes at most a day (86400 seconds)"},
        {"key W 1e308", "key takes at most a day (86400 seconds)"},
        {"erase 0", "erase takes nothing or how many characters"},
        {"erase all", "erase takes nothing or how many characters"},
        {"quit now", "quit takes nothing after it"},
        {"jump 3", "unknown command: jump (help lists the commands)"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseCommand(c.line);
        ASSERT_FALSE(parsed) << c.line;
        EXPECT_THAT(parsed.error().message, HasSubstr(c.message)) << c.line;
    }
}

TEST(OptionsTest, ReadsEveryOption) {
    // The seed is the largest 32-bit unsigned value, and the date is a leap day with a fraction of
    // a second.
    auto options = ParseOptions({"--script", "s.txt", "--seed", "4294967295", "--start-time", "2024-02-29T23:59:30.25Z",
                                 "--size", "1600x2560", "--verbose", "--set", "start_scene=Demo", "--content", "http://h",
                                 "--timeout", "60", "--launch", "simulator", "--clock", "fast"});
    ASSERT_TRUE(options) << options.error().message;
    EXPECT_EQ(options->script, "s.txt");
    EXPECT_EQ(options->seed, 4294967295u);
    using namespace std::chrono;
    const auto expected = sys_days(2024y / February / 29) + 23h + 59min + 30s + 250ms;
    // The sum above counts in milliseconds, so it is cast to the system clock's own tick before
    // comparing.
    EXPECT_EQ(options->start_time, time_point_cast<system_clock::duration>(expected));
    ASSERT_TRUE(options->size);
    EXPECT_EQ(options->size->width, 1600);
    EXPECT_TRUE(options->verbose);
    EXPECT_EQ(options->timeout, 60);
    EXPECT_EQ(options->launch, "simulator");
    EXPECT_TRUE(options->fast_clock);
    // The last word wins, which lets a test add "--clock real" after the fast clock that
    // RunZorbelScript sets.
    EXPECT_FALSE(ParseOptions({"--clock", "fast", "--clock", "real"})->fast_clock);
    using Setting = std::pair<std::string, std::string>;
    // --content is kept as one more setting, frontdoor_prefix. The vectors compare in order, so it
    // must follow the --set that stood before it on the command line.
    EXPECT_EQ(options->settings, (std::vector<Setting>{{"start_scene", "Demo"}, {"frontdoor_prefix", "http://h"}}));
}

TEST(OptionsTest, AWrongOptionSaysWhatItTakes) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // 2023 has no 29 February, the second time lacks its Z, and the third has a space for the T
    // and no seconds. A seed of -1 must be refused, not wrapped round to 4294967295.
    const Case cases[] = {
        {{"--set", "foo"}, "--set takes KEY=VALUE"},
        {{"--set", "=1"}, "--set takes KEY=VALUE"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "12x"}, "--seed takes a whole number"},
        {{"--start-time", "2023-02-29T00:00:00Z"}, "--start-time takes an ISO 8601 UTC time"},
        {{"--start-time", "2024-05-01T12:00:00"}, "--start-time takes an ISO 8601 UTC time"},
        {{"--start-time", "2024-05-01 12:00Z"}, "--start-time takes an ISO 8601 UTC time"},
        {{"--size", "1080x99999"}, "--size takes WIDTHxHEIGHT"},
        {{"--timeout", "soon"}, "--timeout takes seconds"},
        {{"--script"}, "--script needs a value"},
        {{"--fast"}, "unknown option: --fast"},
        {{"--launch", "arena"}, "--launch takes simulator"},
        {{"--clock", "slow"}, "--clock takes fast or real"},
    };
    for (const Case& c : cases) {
        auto options = ParseOptions(c.args);
        ASSERT_FALSE(options) << c.args[0];
        EXPECT_THAT(options.error().message, HasSubstr(c.message)) << c.args[0];
    }
}

TEST(OptionsTest, TheHelpNamesTheLogFileInTheStateFolder) {
    const char* before = std::getenv("XDG_STATE_HOME");
    // Copied because the setenv below may invalidate the pointer getenv gave; after that, the
    // pointer is only tested for null.
    const std::string kept = before ? before : "";
    setenv("XDG_STATE_HOME", "/tmp/zorbel-state", 1);
    // These are EXPECTs, so a failure still reaches the lines that put the variable back for later
    // tests in this process.
    EXPECT_EQ(LogFilePath(), "/tmp/zorbel-state/zorbel/zorbel.log");
    EXPECT_THAT(Usage(), HasSubstr("/tmp/zorbel-state/zorbel/zorbel.log"));
    // A variable that was unset is removed again, not set to an empty text, which would be a
    // different environment.
    if (before) setenv("XDG_STATE_HOME", kept.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace zorbel::terminal
