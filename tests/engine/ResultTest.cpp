// Handing failures up: ZORBEL_TRY and ZORBEL_TRY_ASSIGN return the first
// failure unchanged, run each step once, and go on with the value otherwise.
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Each step notes its name before it passes or fails, so the list includes the failing step and
// would show a step evaluated twice.
struct Steps {
    std::vector<std::string> ran;

    Status Check(const std::string& name, bool passes) {
        ran.push_back(name);
        if (!passes) return Error{name + " failed"};
        return {};
    }

    // A unique_ptr cannot be copied, so ZORBEL_TRY_ASSIGN has to move the value out of the
    // temporary Result.
    Result<std::unique_ptr<int>> Make(int value, bool passes) {
        ran.push_back("make " + std::to_string(value));
        if (!passes) return Error{"cannot make " + std::to_string(value)};
        return std::make_unique<int>(value);
    }
};

// Mixes steps that return a value with one that returns only a Status. An error from either must
// convert to Result<int>, and two assignments in one scope must not clash.
Result<int> Sum(Steps& steps, bool first, bool check, bool second) {
    ZORBEL_TRY_ASSIGN(std::unique_ptr<int> a, steps.Make(1, first));
    ZORBEL_TRY(steps.Check("check", check));
    ZORBEL_TRY_ASSIGN(auto b, steps.Make(2, second));
    return *a + *b;
}

TEST(ResultTest, TryHandsUpTheFirstFailureAndStopsThere) {
    struct Case {
        bool first, check, second;
        std::string error;
        std::vector<std::string> ran;
    };
    // The expected list ends at the failing step: when the check fails, "make 2" is missing. With
    // no failure the sum is 1 + 2 = 3.
    const std::vector<Case> cases = {
        {true, true, true, "", {"make 1", "check", "make 2"}},
        {false, true, true, "cannot make 1", {"make 1"}},
        {true, false, true, "check failed", {"make 1", "check"}},
        {true, true, false, "cannot make 2", {"make 1", "check", "make 2"}},
    };
    for (const Case& c : cases) {
        Steps steps;
        Result<int> sum = Sum(steps, c.first, c.check, c.second);
        EXPECT_EQ(steps.ran, c.ran) << c.error;
        if (c.error.empty()) {
            ASSERT_TRUE(sum);
            EXPECT_EQ(*sum, 3);
        } else {
            ASSERT_FALSE(sum);
            EXPECT_EQ(sum.error().message, c.error);
        }
    }
}

// A named Result is looked at, not moved from: its value is still there after.
TEST(ResultTest, TryOnANamedResultKeepsItsValue) {
    auto read = [](Result<std::string> text) -> Status {
        ZORBEL_TRY(text);
        // Reads the text after the macro has looked at it. Had the macro moved the string away,
        // the comparison would fail and the error would show what was left.
        return *text == "kept" ? Status() : Status(Error{"lost: '" + *text + "'"});
    };
    EXPECT_TRUE(read(std::string("kept")));
    Status failed = read(Error{"unreadable"});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "unreadable");
}

}  // namespace
}  // namespace engine
