// The scroll region: click or drag, momentum, clamping, the scroll bar and
// its skippers, and the recycled cells.
#include "framework/NibGeneric.h"
#include "framework/ScrollRegion.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace zorbel {
namespace {

using Pointer = ScrollRegion::Pointer;

// These four build the pointer state for one frame. The flags stand for pressed in this frame,
// held down, and released in this frame, followed by the position. A press also counts as held,
// while a release does not, and an idle pointer has no flag set. The tests pass such states
// straight to the region, or let it fetch them from a pointer source while the world steps.
Pointer Down(float y) { return {true, true, false, {0, y, 0}}; }
Pointer Held(float y) { return {false, true, false, {0, y, 0}}; }
Pointer Up(float y) { return {false, false, true, {0, y, 0}}; }
Pointer Idle() { return {}; }

// Sets up a list with one content object and 1000 units to scroll. HandlePointer takes the
// finger's state for a frame and HandleFixedStep moves a coasting list, so the tests can run both
// by hand in an exact order.
class ScrollRegionTest : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    // The order of these members matters. The world takes its path from the folder, and the
    // objects below are created inside the world, so both have to exist first. Members are
    // destroyed in reverse order.
    engine::World world{engine::testing::TestWorldOptions(folder.path())};
    engine::GameObject& list = engine::GameObject::CreateUI("List");
    engine::GameObject& content = engine::GameObject::CreateUI("Content", &list);
    ScrollRegion& region = list.AddComponent<ScrollRegion>();

    void SetUp() override {
        region.scroll_parent_ = content.rectTransform();
        region.max_scroll = 1000;
        region.Initialize();
        region.set_scroll_enabled(true);
    }

    // Press, drag to `to` in even steps of one frame each, release there.
    void Drag(float from, float to, int frames = 10) {
        region.HandlePointer(Down(from));
        for (int i = 1; i <= frames; ++i) {
            // The last step lands exactly on the target, so the release adds no travel of its own.
            // Dragging from 0 to 300 in 10 frames moves 30 units a frame.
            const float y = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
            region.HandlePointer(Held(y));
            // With one fixed step for each frame, the speed per step equals the travel per frame.
            region.HandleFixedStep(Held(y));
        }
        region.HandlePointer(Up(to));
    }

    // A grid of cells, 4 per row, rows 0 to rows - 1, spacing 100.
    void MakeGrid(int rows) {
        engine::GameObject& cell = engine::GameObject::CreateTemplate("Cell");
        cell.AddComponent<NibGeneric>();
        region.dynamic_nibs = true;
        region.dynamic_nib_template = &cell;
        region.n_dynamic_rows_upwards = 0;
        region.n_dynamic_rows_downwards = rows;
        region.n_dynamic_nibs_per_row = 4;
        region.dynamic_nib_spacing = 100;
        // SetUp has already initialised the region once, but without cells. It is run again now
        // that the grid's settings are in place, and the cells are created after that.
        region.Initialize();
        region.CreateDynamicNibs();
    }

    // Returns the cells in the order they were created, which stays the same as they are recycled.
    // A cell's position in the vector therefore says nothing about its row.
    std::vector<NibGeneric*> Cells() {
        std::vector<NibGeneric*> cells;
        for (const auto& cell : region.instantiated_dynamic_nibs) cells.push_back(cell->GetComponent<NibGeneric>());
        return cells;
    }
    std::vector<int> Indices() {
        std::vector<int> indices;
        for (NibGeneric* cell : Cells()) indices.push_back(cell->index);
        // Recycling hands out indices in no fixed order over the cells, so they are sorted before
        // being compared with a range.
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    // Moves the list to `offset` a quarter row at a time, as a slow drag would.
    void ScrollTo(float offset) {
        while (std::abs(region.ScrollOffset() - offset) > 0.5f) {
            // A step is at most 25, a quarter of the row spacing, and the cells are updated after
            // each one, so no row is jumped over. Reaching 730 from 0 takes 29 steps of 25 and one
            // of 5.
            const float step = std::clamp(offset - region.ScrollOffset(), -25.0f, 25.0f);
            region.SetScrollOffset(region.ScrollOffset() + step);
            region.JumpNibs();
        }
    }
};

// The limit of 70 itself still counts as a click, and the travel is measured in either direction.
TEST_F(ScrollRegionTest, ReleaseWithin70OfThePressIsAClickBeyondItADrag) {
    struct Case {
        float travel;
        bool click;
    };
    for (const Case c : {Case{69, true}, Case{70, true}, Case{71, false}, Case{-71, false}}) {
        engine::GameObject& cell = engine::GameObject::CreateUI("Cell", &content);
        NibGeneric& nib = cell.AddComponent<NibGeneric>();
        nib.region = &region;
        int clicks = 0;
        nib.on_click_succeed.AddListener([&] { ++clicks; });
        // Starting in the middle leaves room both ways, so clamping at an end cannot change the
        // result.
        region.SetScrollOffset(500);
        Drag(0, c.travel);
        // Asked after the release, because the region needs the whole travel before it can tell a
        // click from a drag. The cell reaches that answer through its region pointer.
        nib.AttemptClick();
        EXPECT_EQ(clicks, c.click ? 1 : 0) << c.travel;
        // The list followed the finger either way.
        EXPECT_FLOAT_EQ(region.ScrollOffset(), 500 + c.travel) << c.travel;
    }
}

// Of the three samples, those in the more frequent direction are averaged and the rest are
// ignored. For 10, 12 and 0 the mean is 11; with the list already coasting at 4 the result is 15.
// For -8, -10 and 3 it is -9, plus the -2 it had, so -11.
TEST_F(ScrollRegionTest, ReleaseBoostsByTheMeanOfTheMajoritySamples) {
    struct Case {
        std::array<float, 3> samples;
        float velocity_before;
        float velocity_after;
    };
    const std::vector<Case> cases = {
        {{10, 12, 0}, 0, 11},
        {{10, 12, 0}, 4, 15},     // still coasting the same way: adds
        {{10, 12, 0}, -4, 11},    // coasting the other way: replaced
        {{5, 6, -20}, 3, 0},      // 5.5 is below the minimum boost: stops
        {{9, -9, 0}, 6, 6},       // a tie keeps the coasting speed
        {{0, 0, 0}, 6, 0},
        {{-8, -10, 3}, -2, -11},
    };
    for (const Case& c : cases) {
        region.HandlePointer(Down(0));
        // Set after the press, so that whatever the press does to samples and speed cannot disturb
        // the case.
        region.velocity_entries = c.samples;
        region.scroll_velocity = c.velocity_before;
        // A travel of 200 is well past the click limit. A click would stop the list and hide the
        // effect of the samples.
        region.HandlePointer(Up(200));  // no held frame in between: the samples stay as set
        EXPECT_FLOAT_EQ(region.scroll_velocity, c.velocity_after) << c.samples[0] << "," << c.samples[1] << "," << c.samples[2];
    }
}

TEST_F(ScrollRegionTest, CoastingDecaysAndStopsAfter64StepsFromTen) {
    region.scroll_velocity = 10;
    float expected = 0;
    int moves = 0;
    // Runs well past the expected stop, so a list that kept creeping would show up as extra moves.
    for (int step = 0; step < 100; ++step) {
        const float before = region.ScrollOffset();
        region.HandleFixedStep(Idle());
        if (region.ScrollOffset() != before) ++moves;
    }
    for (int k = 0; k < 64; ++k) expected += 10 * std::pow(0.93f, static_cast<float>(k));
    EXPECT_EQ(moves, 64);
    EXPECT_NEAR(region.ScrollOffset(), expected, 0.01);
}

TEST_F(ScrollRegionTest, AFlickCoastsAndAClickStopsTheList) {
    Drag(0, 300, 10);  // 30 units a step
    // All the samples are 30 and the list was at rest, so the release speed is 30.
    EXPECT_FLOAT_EQ(region.scroll_velocity, 30);
    for (int i = 0; i < 5; ++i) region.HandleFixedStep(Idle());
    // The release was at 300. Five steps add 30, 27.9, 25.9 and so on, about 130 in all.
    EXPECT_GT(region.ScrollOffset(), 400);
    const float coasting_at = region.ScrollOffset();
    // Press and release on the same spot is a click, which takes away the remaining speed without
    // moving the list.
    Drag(0, 0, 1);
    region.HandleFixedStep(Idle());
    EXPECT_FLOAT_EQ(region.ScrollOffset(), coasting_at);
    EXPECT_EQ(region.scroll_velocity, 0);
}

TEST_F(ScrollRegionTest, ScrollingPastEitherEndClampsAndKillsMomentum) {
    // Pulls the list 500 units beyond its end. The fixed step that follows brings it back to 1000
    // and drops the speed gained by the drag.
    Drag(0, 1500);
    region.HandleFixedStep(Idle());
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 1000);
    EXPECT_EQ(region.scroll_velocity, 0);
    // The other end, this time reached by coasting: 20 - 50 would be -30, which becomes 0.
    region.scroll_velocity = -50;
    region.SetScrollOffset(20);
    region.HandleFixedStep(Idle());
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 0);
    EXPECT_EQ(region.scroll_velocity, 0);
}

TEST_F(ScrollRegionTest, FingerDownWhenScrollingIsEnabledMustLiftFirst) {
    region.set_scroll_enabled(false);
    // The finger goes down while scrolling is off, so the region must not treat the later held
    // frames as a drag it had started.
    region.HandlePointer(Down(0));
    region.set_scroll_enabled(true);
    region.HandlePointer(Held(200));
    EXPECT_EQ(region.ScrollOffset(), 0);
    // Lifting the finger ends the ignored touch. The drag after it works normally and starts from
    // an offset still at 0.
    region.HandlePointer(Up(200));
    Drag(0, 100);
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 100);
}

TEST_F(ScrollRegionTest, ThumbFollowsTheOffsetAndStaysAtTheTopWithNothingToScroll) {
    engine::GameObject& strip = engine::GameObject::CreateUI("Strip", &list);
    engine::GameObject& thumb = engine::GameObject::CreateUI("Thumb", &strip);
    region.uses_skippers = true;
    region.nib_bg_strip = strip.rectTransform();
    region.nib = thumb.rectTransform();
    region.ChangeScrollBarHeight(400);
    // On a strip 400 high the thumb runs from 200 at the top to -200 at the bottom. An offset of
    // 250 out of 1000 puts it at 200 - 0.25 * 400 = 100.
    EXPECT_FLOAT_EQ(thumb.transform().localPosition().y, 200);
    region.SetScrollOffset(250);
    region.UpdateNibPosition();
    EXPECT_FLOAT_EQ(thumb.transform().localPosition().y, 100);
    // With nothing to scroll, the share of the way scrolled would be a division by zero, so the
    // thumb is expected at the top.
    region.max_scroll = 0;
    region.UpdateNibPosition();
    EXPECT_FLOAT_EQ(thumb.transform().localPosition().y, 200);

    // Dragging the thumb halfway down the strip scrolls halfway.
    region.max_scroll = 1000;
    region.SetScrollOffset(0);
    region.UpdateNibPosition();
    region.HandlePointer(Down(0));
    // Called after the press, so the drag that follows belongs to the thumb. As a list drag, a
    // finger moving to -200 would lower the offset instead of raising it.
    region.PressNibSkip(0);
    region.HandlePointer(Held(-200));
    // 200 of the strip's 400 units is half, so the list goes to half of 1000.
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 500);
    EXPECT_FLOAT_EQ(thumb.transform().localPosition().y, 0);
    region.HandlePointer(Up(-200));
    EXPECT_FALSE(region.pressed_nib_skip);
}

// The skipper takes a percentage of the way. It moves in jumps of eight row spacings, then in
// jumps of a quarter spacing, and each phase stops before a jump that would reach the target.
TEST_F(ScrollRegionTest, SkipperJumpsInTwoPhasesAndStopsShortOfTheTarget) {
    region.dynamic_nibs = true;
    region.dynamic_nib_spacing = 10;
    region.max_scroll = 2000;
    region.Initialize();
    region.PressNibSkip(100);
    // 24 * 80 = 1920 and 31 * 2.5 = 77.5. One more jump in either phase would land on 2000
    // exactly, so it is not made.
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 1997.5f);  // 24 jumps of 80, then 31 of 2.5
    region.PressNibSkip(0);
    // On the way back, 24 large jumps lead to 77.5 and 30 small ones to 2.5, again one short of
    // the target.
    EXPECT_NEAR(region.ScrollOffset(), 2.5f, 1e-3);
    // At most 99 jumps a phase: far targets are not fully covered.
    region.max_scroll = 100000;
    region.SetScrollOffset(0);
    region.PressNibSkip(100);
    // Both phases run into their cap: 7920 + 247.5 = 8167.5, far from the 100000 asked for.
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 99 * 80 + 99 * 2.5f);
    region.DisableScroll();
    region.PressNibSkip(0);
    // With scrolling disabled the press is still recorded, but the list does not move.
    EXPECT_TRUE(region.pressed_nib_skip);
    EXPECT_FLOAT_EQ(region.ScrollOffset(), 99 * 80 + 99 * 2.5f);
}

TEST_F(ScrollRegionTest, RecycledCellsTakeTheIndicesOfTheRowsInViewAndGiveThemBack) {
    MakeGrid(5);
    std::vector<int> first(20);
    for (int i = 0; i < 20; ++i) first[i] = i;
    ASSERT_EQ(Indices(), first);
    EXPECT_FLOAT_EQ(region.dynamic_nibs_max_y, 0);
    // Five rows at a spacing of 100 put the last one, row 4, at -400.
    EXPECT_FLOAT_EQ(region.dynamic_nibs_min_y, -400);

    ScrollTo(730);  // rows 8 to 12: row 7 left the band at the top
    std::vector<int> down;
    // Rows 8 to 12 with four cells each hold the indices 8 * 4 = 32 to 12 * 4 + 3 = 51. Row 7
    // would stand at -700 + 730 = 30, above the band's upper limit of 0.
    for (int i = 32; i < 52; ++i) down.push_back(i);
    EXPECT_EQ(Indices(), down);
    for (NibGeneric* cell : Cells()) {
        // Every cell sits where its row belongs and stays in the band.
        EXPECT_FLOAT_EQ(cell->transform().localPosition().y, -100.0f * static_cast<float>(cell->row));
        EXPECT_EQ(cell->index / 4, cell->row);
    }
    // Scrolling back must recycle the same rows in reverse and end with the starting indices.
    ScrollTo(0);
    EXPECT_EQ(Indices(), first);
}

TEST_F(ScrollRegionTest, ExtraRowSpacingIsUndoneSymmetricallyOnTheWayBack) {
    MakeGrid(5);
    std::vector<float> start;
    for (NibGeneric* cell : Cells()) start.push_back(cell->transform().localPosition().y);
    // Set after the grid is built. The extra space belongs to row 6, and the starting rows 0 to 4
    // lie above it, so their recorded positions stay valid.
    region.extra_row_spacing = [](int32_t row) { return row == 6 ? 30.0f : 0.0f; };
    ScrollTo(900);
    for (NibGeneric* cell : Cells()) {
        // Row 6 and the rows below it are pushed down by 30, so row 8 belongs at -830.
        const float expected = -100.0f * static_cast<float>(cell->row) - (cell->row >= 6 ? 30.0f : 0.0f);
        EXPECT_FLOAT_EQ(cell->transform().localPosition().y, expected) << cell->index;
    }
    ScrollTo(0);
    std::vector<float> back;
    for (NibGeneric* cell : Cells()) back.push_back(cell->transform().localPosition().y);
    // Compared cell by cell and exactly. If the 30 units were added on the way down but not taken
    // off on the way up, the cells would come back shifted.
    EXPECT_EQ(back, start);
}

TEST_F(ScrollRegionTest, ReadsItsPointerEveryFrameAndMovesOnFixedSteps) {
    Pointer pointer;
    // The lambda reads the local variable by reference, so whatever is assigned before a step is
    // what the region sees in that frame.
    region.pointer_source = [&] { return pointer; };
    pointer = Down(0);
    world.Step();
    for (int y = 40; y <= 400; y += 40) {
        pointer = Held(static_cast<float>(y));
        world.Step();
    }
    pointer = Up(400);
    world.Step();
    pointer = Idle();
    const float released_at = region.ScrollOffset();
    // While held, the list follows the finger exactly: ten frames of 40 units make 400.
    EXPECT_FLOAT_EQ(released_at, 400);
    // The pointer is idle from here on, so further movement can come from momentum alone.
    world.StepSeconds(0.5);
    EXPECT_GT(region.ScrollOffset(), released_at);  // coasting
}

}  // namespace
}  // namespace zorbel
