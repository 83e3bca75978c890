// The catalogue's line format, the roster queue, the lock and pick rules, the
// countdown text and the cross order of a pair.
#include "content/CrossOrder.h"
#include "core/LiveAnimal.h"
#include "core/Roster.h"
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace zorbel {
namespace {

// Calls the parsing, picking, queueing, countdown and ordering functions directly, without
// starting a game. Most tests pass small inputs, often as a table whose failing row is printed,
// and compare the returned value. The lineup tests also follow a queue file in a temporary folder,
// since each call takes one roster and leaves the rest there for the next call. Random generators
// have fixed seeds, so every run sees the same orders.
TEST(CatalogueTest, LinesGiveNameAndVersion) {
    struct Case {
        std::string line;
        std::optional<LiveAnimal> animal;
    };
    const std::vector<Case> cases = {
        {"cat(v=1)", LiveAnimal("cat", 1)},
        {"black hole(v=12)", LiveAnimal("black hole", 12)},
        {"dragon(v=3)*", LiveAnimal("dragon", 3)},  // the star marks nothing
        {"owl[x=7]", std::nullopt},                 // no "("
        {"owl(v=)", std::nullopt},                  // no version
        {"owl(v=seven)", std::nullopt},
        {"(v=1)", std::nullopt},  // no name: no content path or grid cell could name it
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCatalogueLine(c.line), c.animal) << c.line;
}

// Blank lines vanish silently, while a malformed line and a repeated name are both reported as
// rejected, in file order. For a repeat the first line wins whatever its version: owl stays at 2
// although 9 comes later.
TEST(CatalogueTest, SkipsBlankLinesAndKeepsFileOrderAndFirstOfARepeat) {
    const Catalogue catalogue = ParseCatalogue({"owl(v=2)", "", "  ", "cat(v=1)", "broken", "owl(v=9)"});
    EXPECT_EQ(catalogue.animals, (std::vector<LiveAnimal>{{"owl", 2}, {"cat", 1}}));
    EXPECT_EQ(catalogue.rejected_lines, (std::vector<std::string>{"broken", "owl(v=9)"}));
}

// Reads the real asset from the source tree, so a malformed line or a repeated name added to it
// fails here. Every special animal must also be listed in it.
TEST(CatalogueTest, ShippedCatalogueParsesWhole) {
    auto lines = engine::ReadAllLines(std::filesystem::path(ZORBEL_SOURCE_DIR) / "assets/TextFiles/all_animals.txt");
    ASSERT_TRUE(lines.ok());
    const Catalogue catalogue = ParseCatalogue(*lines);
    EXPECT_TRUE(catalogue.rejected_lines.empty());
    for (std::string_view special : kSpecialAnimals) {
        EXPECT_TRUE(std::any_of(catalogue.animals.begin(), catalogue.animals.end(),
                                [&](const LiveAnimal& a) { return a.animal_name == special; }))
            << special;
    }
}

TEST(RosterTest, LockRule) {
    const std::vector<std::string> roster = {"cat", "black hole"};
    const std::set<std::string, std::less<>> unlocked = {"dragon", "owl"};
    // The rule gets its unlocks through a function. The transparent comparator on the set lets a
    // string_view be looked up without building a string.
    const auto is_unlocked = [&](std::string_view name) { return unlocked.count(name) > 0; };
    EXPECT_FALSE(AnimalIsLocked("cat", roster, is_unlocked));
    EXPECT_FALSE(AnimalIsLocked("black hole", roster, is_unlocked));  // on the roster, key or not
    EXPECT_FALSE(AnimalIsLocked("dragon", roster, is_unlocked));      // unlocked special
    EXPECT_TRUE(AnimalIsLocked("unicorn", roster, is_unlocked));      // special, not unlocked
    EXPECT_TRUE(AnimalIsLocked("owl", roster, is_unlocked));          // only specials unlock
}

TEST(RosterTest, PickRule) {
    using S = breeder_state_t;
    struct Case {
        S state;
        std::string animal;
        bool man_woman_roster;
        // Empty while the dad himself is being picked.
        std::string dad;
        bool may;
    };
    // The man and woman limits apply only when the roster is flagged as having both roles; without
    // the flag only picking the dad a second time is refused.
    const std::vector<Case> cases = {
        {S::pick_a_dad, "cat", false, "", true},
        {S::pick_a_dad, "human woman", false, "", true},   // only a man and woman roster holds her back
        {S::pick_a_dad, "human woman", true, "", false},
        {S::pick_a_dad, "human man", true, "", true},
        {S::pick_a_mom, "cat", false, "owl", true},
        {S::pick_a_mom, "owl", false, "owl", false},        // never the dad again
        {S::pick_a_mom, "human man", false, "cat", true},
        {S::pick_a_mom, "human man", true, "cat", false},   // the man only as the dad
        {S::pick_a_mom, "human woman", true, "cat", true},
        {S::pick_a_mom, "human woman", true, "human man", false},  // the humans never together
        {S::pick_a_mom, "human woman", false, "human man", true},
        {S::fuse, "owl", true, "owl", true},                // no pick: nobody refused
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MayPick(c.state, c.animal, c.man_woman_roster, c.dad), c.may)
            << static_cast<int>(c.state) << " " << c.animal << (c.man_woman_roster ? " (man/woman)" : "") << " dad "
            << c.dad;
    }
}

TEST(RosterTest, RosterListDropsBlanksAndInanimateMarksAndNotesTheHumans) {
    // A marker inside a marker leaves none once the inner one is gone.
    const RosterAnimals plain = ParseRosterAnimals(
        {"cat", "", "robot(inanimate)", " ", "(inanimate)rock(inanimate)", "bell(inan(inanimate)imate)"});
    // In the last entry, removing the inner mark from "bell(inan(inanimate)imate)" leaves
    // "bell(inanimate)", so a single pass would not be enough to reach "bell".
    EXPECT_EQ(plain.animals, (std::vector<std::string>{"cat", "robot", "rock", "bell"}));
    EXPECT_FALSE(plain.man_woman_roster);
    EXPECT_TRUE(ParseRosterAnimals({"dog", "human woman"}).man_woman_roster);
}

// Each test gets its own empty folder, so the queue file does not exist until a call or the test
// itself writes it.
class LineupTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    // Built from the folder's path, so the folder has to be declared above it.
    std::filesystem::path lineup = folder.path() / "lineup.txt";
    engine::RandomGenerator random{7};
    // Kept in sorted order, because a test sorts what it collected and compares it with this list.
    const std::vector<std::string> all = {"a.txt", "b.txt", "c.txt", "d.txt"};

    std::vector<std::string> Queue() { return engine::ReadAllLines(lineup).value(); }
};

// Puts the roster taken back with the three left in the file. After sorting they must equal the
// full list, so none was lost or doubled by the shuffle.
TEST_F(LineupTest, FirstStartShufflesTheListTakesOneAndWritesTheRest) {
    const NextRoster first = TakeNextRoster(lineup, all, random);
    EXPECT_TRUE(first.errors.empty());
    std::vector<std::string> seen = Queue();
    EXPECT_EQ(seen.size(), 3u);
    seen.push_back(first.roster);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, all);
    // Each line ends with a line feed, and the file was written whole.
    EXPECT_EQ(engine::ReadAllText(lineup).value().back(), '\n');
}

// A multiset keeps repeats, so a roster that came twice in four calls would show. The fourth call
// leaves an empty file, and the fifth refills it with four and takes one, which leaves three.
TEST_F(LineupTest, EveryRosterComesOncePerCycleThenTheQueueIsRefilled) {
    std::multiset<std::string> cycle;
    for (int i = 0; i < 4; ++i) cycle.insert(TakeNextRoster(lineup, all, random).roster);
    EXPECT_EQ(cycle, std::multiset<std::string>(all.begin(), all.end()));
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(TakeNextRoster(lineup, all, random).roster.empty());
    EXPECT_EQ(Queue().size(), 3u);
}

// The blank lines before the first name are skipped rather than returned, and those between the
// names are gone from the rewritten file.
TEST_F(LineupTest, QueueTakesItsFirstLineAndDropsBlanks) {
    ASSERT_TRUE(engine::WriteFileAtomic(lineup, std::string_view("\nc.txt\n\n  \na.txt\n")).ok());
    EXPECT_EQ(TakeNextRoster(lineup, all, random).roster, "c.txt");
    EXPECT_EQ(engine::ReadAllText(lineup).value(), "a.txt\n");
}

// The parent folder is never created, so the queue cannot be written. The single error also shows
// that the queue's absence is not reported as a second one.
TEST_F(LineupTest, UnwritableQueueIsReportedAndTheRosterStillComes) {
    const auto blocked = folder.path() / "no-such-folder" / "lineup.txt";
    const NextRoster next = TakeNextRoster(blocked, all, random);
    EXPECT_FALSE(next.roster.empty());
    EXPECT_EQ(next.errors.size(), 1u);
}

// Three items have six orders, so 6000 shuffles should give each about 1000, with 150 allowed
// either way.
TEST(ShuffleTest, EveryOrderOfThreeComesAboutEquallyOften) {
    engine::RandomGenerator random(99);
    std::map<std::vector<std::string>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::vector<std::string> list = {"a", "b", "c"};
        ShuffleMe(list, random);
        ++counts[list];
    }
    // An order that never came up has no entry in the map, and the loop below would not notice it.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, 1000, 150);
}

TEST(CountdownTest, TimeTextDropsLeadingZeroFields) {
    // Adds the parts up to seconds, so 2, 5 and 9 become 7509.
    const auto span = [](int h, int m, int s) { return engine::TimeSpan::FromSeconds(h * 3600.0 + m * 60.0 + s); };
    EXPECT_EQ(CountdownTimeText(span(2, 5, 9)), "2:05:09");
    EXPECT_EQ(CountdownTimeText(span(1, 0, 5)), "1:00:05");
    EXPECT_EQ(CountdownTimeText(span(0, 10, 0)), "10:00");
    EXPECT_EQ(CountdownTimeText(span(0, 4, 30)), "4:30");
    EXPECT_EQ(CountdownTimeText(span(0, 0, 7)), "7");
    // 26 hours and one second lose one whole day of 24 hours, which leaves 2:00:01. The first
    // field shown has no padding, while the later ones have two digits.
    EXPECT_EQ(CountdownTimeText(span(26, 0, 1)), "2:00:01");  // whole days are not shown
}

// The three animals cover the three situations: bat lists both others, owl has a list that is
// empty, and cat has none. The listing animal comes first in the pair, whichever way round the two
// were passed.
TEST(CrossOrderTest, EitherListDecidesAndNoEntryGivesNothing) {
    const std::map<std::string, std::vector<std::string>, std::less<>> lists = {{"bat", {"owl", "cat"}}, {"owl", {}}};
    const auto crosses_of = [&](std::string_view animal) -> std::optional<std::vector<std::string>> {
        const auto found = lists.find(animal);
        // No list at all is reported differently from an empty one, and the function must cope
        // with both.
        if (found == lists.end()) return std::nullopt;
        return found->second;
    };
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(CrossOrder("bat", "cat", crosses_of), Pair("bat", "cat"));
    EXPECT_EQ(CrossOrder("cat", "bat", crosses_of), Pair("bat", "cat"));  // cat has no list at all
    // The empty list of owl does not settle the matter; the entry in bat's list does.
    EXPECT_EQ(CrossOrder("owl", "bat", crosses_of), Pair("bat", "owl"));
    EXPECT_EQ(CrossOrder("owl", "cat", crosses_of), std::nullopt);
}

}  // namespace
}  // namespace zorbel
