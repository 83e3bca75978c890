// The combining screen in the terminal front end on a tablet and through a
// live change of screen size: the listing order follows the layout of each
// shape (the tablet layout moves the lower controls into a side column and
// shortens the grid's window).
#include "engine/io/Files.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = zorbel::testing::ScriptOutcome;

class TabletLayoutScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host{zorbel::testing::SampleContent()};

    void SetUp() override {
        ASSERT_TRUE(host.running());
        const std::string prefs = R"({"n_sessions": 3, "got_2_sessions_token": 1, "terms_accepted": 1,
            "age_gate": "is_adult",
            "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";
        ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
        ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", prefs).ok());
    }

    Outcome Run(const std::string& script, const std::vector<std::string>& options) {
        std::vector<std::string> all = {"--content", host.base_url(), "--timeout", "15", "--seed", "7"};
        all.insert(all.end(), options.begin(), options.end());
        return zorbel::testing::RunZorbelScript(folder.path(), script, all);
    }
};

}  // namespace

namespace {

// The numbered items of the last screen printed before `marker` (or before the end).
std::vector<std::string> ItemsBefore(const std::string& out, const std::string& marker) {
    const size_t end = marker.empty() ? out.size() : out.find(marker);
    const size_t start = out.rfind("--- screen ---", end);
    std::vector<std::string> items;
    if (end == std::string::npos || start == std::string::npos) return items;
    size_t at = start;
    while (true) {
        at = out.find("\n[", at);
        if (at == std::string::npos || at >= end) break;
        const size_t close = out.find("] ", at);
        const size_t line_end = out.find('\n', at + 1);
        items.push_back(out.substr(close + 2, line_end - close - 2));
        at = line_end;
    }
    return items;
}

TEST_F(TabletLayoutScript, AnUprightTabletThenASidewaysOneThenAPhone) {
    const Outcome run = Run(R"(expect "MAIN MENU"
tap "CREATE"
expect "PICK A DAD"
tap "CAT"
expect "NEXT >"
wait 1
screen
resize 2048x1536
wait 1
screen
resize 1080x1920
wait 1
screen
quit
)",
                            {"--size", "1536x2048"});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

    // Upright, the phone layout: the grid's rows hang from the top of its
    // window, four whole rows, none showing a sliver at the bottom edge, and
    // NEXT sits between the lines below it, listed last.
    const auto upright = ItemsBefore(run.out, "(the screen is now 2048x1536)");
    const auto sideways = ItemsBefore(run.out, "(the screen is now 1080x1920)");
    const auto phone = ItemsBefore(run.out, "");
    ASSERT_EQ(upright.size(), 17u) << run.out;
    EXPECT_EQ(upright.back(), "NEXT >") << run.out;

    // Sideways, the tablet layout: the grid moves into the side column with a
    // shorter window (fewer animals listed, the first row still at its top)
    // and NEXT below it, listed last.
    ASSERT_FALSE(sideways.empty()) << run.out;
    EXPECT_EQ(sideways.back(), "NEXT >") << run.out;
    EXPECT_LT(sideways.size() + 2, upright.size()) << run.out;
    EXPECT_EQ(sideways.front(), upright.front()) << "the top row stays in the window\n" << run.out;

    // Back on a phone the layout is the upright one again.
    EXPECT_EQ(phone, upright) << run.out;
}

}  // namespace
