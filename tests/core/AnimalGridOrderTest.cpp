// The order of the pick grid: unlocked specials, then the roster, then the rest.
#include "core/AnimalGridOrder.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zorbel {
namespace {

// Runs the ordering function on data the fixture owns. Order passes pointers to the catalogue and
// roster, so a test can change the roster or the unlocked names between calls and the next call
// sees it. The generator starts from a fixed seed and carries on from call to call: runs repeat
// exactly, while successive orders can differ. The missing names also add up over calls.
struct GridFixture {
    std::vector<LiveAnimal> catalogue;
    std::vector<std::string> roster;
    std::set<std::string, std::less<>> unlocked;
    engine::RandomGenerator random{3};
    std::vector<std::string> missing;

    explicit GridFixture(std::vector<std::string> names, std::vector<std::string> roster_animals)
        : roster(std::move(roster_animals)) {
        for (auto& name : names) catalogue.emplace_back(name, 1);
    }

    std::vector<std::string> Order(breeder_state_t state, std::string dad = "") {
        GridOrderInput input;
        input.catalogue = &catalogue;
        input.roster_animals = &roster;
        // Either human in the roster is enough to set this flag; the roster need not hold both.
        input.man_woman_roster = std::find(roster.begin(), roster.end(), "human man") != roster.end() ||
                                 std::find(roster.begin(), roster.end(), "human woman") != roster.end();
        input.state = state;
        input.dad_animal_selected = std::move(dad);
        input.is_unlocked = [this](std::string_view name) { return unlocked.count(name) > 0; };
        input.random_below = [this](int n) { return random.Range(0, n); };
        input.on_missing = [this](std::string_view name) { missing.emplace_back(name); };
        std::vector<std::string> names;
        for (const LiveAnimal& animal : OrderAnimalsForPick(input)) names.push_back(animal.animal_name);
        return names;
    }
};

// Turns the half-open range [from, to) into a set, so a shuffled group can be compared by its
// members. Duplicates collapse in a set, so callers check the size of the order separately.
std::set<std::string> Slice(const std::vector<std::string>& names, size_t from, size_t to) {
    return {names.begin() + from, names.begin() + to};
}

TEST(AnimalGridOrderTest, UnlockedSpecialsLeadThenTheRosterThenTheRest) {
    GridFixture grid({"cat", "dragon", "owl", "black hole", "unicorn", "bat", "plasma", "fox"}, {"owl", "bat", "fox"});
    grid.unlocked = {"dragon", "unicorn"};
    const auto order = grid.Order(breeder_state_t::pick_a_dad);
    ASSERT_EQ(order.size(), 8u);
    // The unlocked specials are not shuffled, and here they come out in the reverse of their
    // catalogue order, where dragon stands before unicorn. The names that are neither unlocked nor
    // in the roster fall into the last group.
    EXPECT_EQ(order[0], "unicorn");
    EXPECT_EQ(order[1], "dragon");
    EXPECT_EQ(Slice(order, 2, 5), (std::set<std::string>{"owl", "bat", "fox"}));
    EXPECT_EQ(Slice(order, 5, 8), (std::set<std::string>{"cat", "black hole", "plasma"}));
}

TEST(AnimalGridOrderTest, EachGroupIsShuffledButItsFirstPlacedItemEndsLast) {
    GridFixture grid({"a", "b", "c", "d", "e", "f"}, {"d", "e", "f"});
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 50; ++i) {
        const auto order = grid.Order(breeder_state_t::pick_a_dad);
        EXPECT_EQ(order[0], "d");  // the roster group is reversed onto the front: its last placed leads
        EXPECT_EQ(order[5], "a");
        orders.insert(order);
    }
    // With "d" and "a" fixed at the ends, only e and f, and b and c, can swap places, so at most
    // four orders exist. Fifty draws must show at least two of them.
    EXPECT_GT(orders.size(), 1u);
}

TEST(AnimalGridOrderTest, MomPickLeavesOutTheDadAndTheHumanRules) {
    const std::vector<std::string> names = {"human man", "human woman", "cat", "dog", "dragon"};
    struct Case {
        breeder_state_t state;
        std::string dad;
        std::set<std::string> left_out;
    };
    // All cases use a roster with both humans. A dad pick drops the woman; a mom pick drops the
    // man and the chosen dad, and drops the woman too when the dad is the man.
    const std::vector<Case> cases = {
        {breeder_state_t::pick_a_dad, "", {"human woman"}},
        {breeder_state_t::pick_a_mom, "cat", {"cat", "human man"}},
        {breeder_state_t::pick_a_mom, "human man", {"human man", "human woman"}},
        {breeder_state_t::pick_a_mom, "dragon", {"dragon", "human man"}},  // an unlocked special dad
    };
    for (const Case& c : cases) {
        GridFixture grid(names, {"human man", "human woman", "cat"});
        grid.unlocked = {"dragon"};
        const auto order = grid.Order(c.state, c.dad);
        std::set<std::string> left_out(names.begin(), names.end());
        // Starts from all names and erases each one placed, so what remains is what was left out.
        // For dad "cat", erasing human woman, dog and dragon leaves cat and human man. An erase
        // that removes nothing means a repeated or unknown name.
        for (const auto& name : order) EXPECT_EQ(left_out.erase(name), 1u) << name << " twice";
        EXPECT_EQ(left_out, c.left_out) << c.dad;
    }
}

TEST(AnimalGridOrderTest, OneAnimalRosterAndAMissingName) {
    GridFixture grid({"cat", "owl", "unicorn"}, {"owl", "yeti"});
    grid.unlocked = {"unicorn"};
    const auto order = grid.Order(breeder_state_t::pick_a_dad);
    // Each group has one member here, so shuffling cannot change anything and the whole order can
    // be compared. The roster name "yeti" is not in the catalogue: it gets no place and is
    // reported once.
    EXPECT_EQ(order, (std::vector<std::string>{"unicorn", "owl", "cat"}));
    EXPECT_EQ(grid.missing, (std::vector<std::string>{"yeti"}));
}

TEST(AnimalGridOrderTest, AnimalLeftOutOnOneMomPickIsBackAfterANewDad) {
    GridFixture grid({"cat", "owl", "bat"}, {"cat", "owl"});
    const auto first = grid.Order(breeder_state_t::pick_a_mom, "cat");
    EXPECT_EQ(std::count(first.begin(), first.end(), "cat"), 0);
    grid.roster = {"bat"};
    const auto second = grid.Order(breeder_state_t::pick_a_mom, "bat");
    // The same catalogue serves both calls, so an animal removed from it for good by the first
    // pick would be missing here.
    EXPECT_EQ(Slice(second, 0, second.size()), (std::set<std::string>{"cat", "owl"}));
    EXPECT_EQ(second.size(), 2u);
}

}  // namespace
}  // namespace zorbel

// ----------------------------------------------------------------------------
// Placement and scroll limit of the grid.

#include "core/BreedGridLayout.h"

namespace zorbel {
namespace {

TEST(BreedGridLayoutTest, CellsGoRowByRowWithRoomBelowLevelRows) {
    BreedGridShape shape;
    shape.spacing = 250.7f;  // used as 250
    shape.origin_x = -375;
    shape.origin_y = 100;
    // The callback receives the index of a row's first cell, not the row number: with four cells
    // to a row, 0 and 8 mark the first and third rows.
    shape.row_has_level = [](int32_t first) { return first == 0 || first == 8; };
    const auto places = PlaceBreedCells(shape, 12);
    ASSERT_EQ(places.size(), 12u);
    struct Expected {
        int32_t index, row;
        float x, y;
    };
    // Index 3 lies at -375 + 3 * 250 = 375; the unrounded spacing would give 377.1. A level row
    // drops a further 30, and later rows keep that drop: 100 - 30 = 70, then 70 - 250 = -180, then
    // -180 - 250 - 30 = -460.
    for (const Expected e : {Expected{0, 0, -375, 70}, Expected{3, 0, 375, 70}, Expected{4, 1, -375, -180},
                             Expected{8, 2, -375, -460}, Expected{11, 2, 375, -460}}) {
        EXPECT_EQ(places[e.index].row, e.row) << e.index;
        EXPECT_FLOAT_EQ(places[e.index].x, e.x) << e.index;
        EXPECT_FLOAT_EQ(places[e.index].y, e.y) << e.index;
    }
}

TEST(BreedGridLayoutTest, MaxScroll) {
    BreedGridShape shape;
    EXPECT_FLOAT_EQ(BreedMaxScrollForAnimals(shape, 20), 1125);  // 125 + 1250 - 250
    // Only full rows of four count, so 3 animals give 125 + 0 - 250 = -125, which is raised to 0.
    // Twenty animals make five rows, hence the 1250 above.
    EXPECT_FLOAT_EQ(BreedMaxScrollForAnimals(shape, 3), 0);      // never below 0
    // Saved rows: 9 ids make two full rows; a level row adds its spacing.
    EXPECT_FLOAT_EQ(BreedMaxScrollForSaved(shape, 9), 125 + 500 - 250);
    // Index 4 starts the second row, which is one of the two full rows, so its extra 30 raises the
    // limit from 375 to 405.
    shape.row_has_level = [](int32_t first) { return first == 4; };
    EXPECT_FLOAT_EQ(BreedMaxScrollForSaved(shape, 9), 125 + 530 - 250);
}

TEST(BreedGridLayoutTest, PopDelaysCountFromTheSmallestShownIndex) {
    std::vector<int32_t> indices;
    for (int32_t i = 8; i < 20; ++i) indices.push_back(i);
    indices.push_back(-1);  // a hidden cell pops at once
    const auto delays = PopDelays(indices);
    // Index 12 stands four places after 8, the smallest shown index. If the hidden -1 counted as
    // the smallest, index 8 would no longer start at 0.
    EXPECT_FLOAT_EQ(delays[12 - 8], 0.2f);
    EXPECT_FLOAT_EQ(delays.front(), 0);
    EXPECT_FLOAT_EQ(delays.back(), 0);
}

}  // namespace
}  // namespace zorbel
