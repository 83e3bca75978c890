// The shiny kinds' table, row by row, and how a "Shiny" value finds its row.
#include "battle/rules/ShinyKind.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace zorbel {
namespace {

// The values are written out again here as literals, so an accidental change to any cell of the
// rules' table fails this test.
TEST(ShinyKinds, EachKindsRowAndItsLookUp) {
    struct Row {
        draw_type kind;
        std::string word, shown_word;
        int32_t star_bonus, battle_percent;
        int32_t best, from_stars, per_star, less;
        std::string plural_name, name, material, arena_material, colour_scheme;
    };
    // One row for each kind. Only golden has a colour scheme of its own; diamond and iridescent
    // use the same one as regular creatures.
    const Row expected[] = {
        {draw_type::regular, "", "", 0, 0, 0, 0, 0, 0, "", "", "", "", "color_scheme"},
        {draw_type::golden, "golden", "GOLDEN", 3, 50, 20, 7, 5, 10, "Golden Animals", "Golden Animal",
         "Assets/Materials/Shiny/golden.mat.json", "Assets/Materials/Shiny/golden arena.mat.json", "color_scheme_golden"},
        {draw_type::diamond, "diamond", "DIAMOND", 5, 100, 50, 7, 25, 100, "Diamond Animals", "Diamond Animal",
         "Assets/Materials/Shiny/diamond.mat.json", "Assets/Materials/Shiny/diamond arena.mat.json", "color_scheme"},
        {draw_type::iridescent, "iridescent", "IRIDESCENT", 7, 200, 200, 7, 200, 1000, "Iridescent Animals",
         "Iridescent Animal", "Assets/Materials/Shiny/iridescent.mat.json",
         "Assets/Materials/Shiny/iridescent arena.mat.json", "color_scheme"},
    };
    // A kind added to the rules must be added here too, or the test stops at once.
    ASSERT_EQ(std::size(expected), kShinyKinds.size());
    for (const Row& want : expected) {
        // Held by reference, because the address is compared below.
        const ShinyKind& row = ShinyKindOf(want.kind);
        SCOPED_TRACE(want.word);
        EXPECT_EQ(row.kind, want.kind);
        EXPECT_EQ(row.word, want.word);
        EXPECT_EQ(row.shown_word, want.shown_word);
        EXPECT_EQ(row.star_bonus, want.star_bonus);
        EXPECT_EQ(row.battle_percent, want.battle_percent);
        EXPECT_EQ(row.odds.best, want.best);
        EXPECT_EQ(row.odds.from_stars, want.from_stars);
        EXPECT_EQ(row.odds.per_star, want.per_star);
        EXPECT_EQ(row.odds.less, want.less);
        EXPECT_EQ(row.plural_name, want.plural_name);
        EXPECT_EQ(row.name, want.name);
        EXPECT_EQ(row.material, want.material);
        EXPECT_EQ(row.arena_material, want.arena_material);
        EXPECT_EQ(row.colour_scheme, want.colour_scheme);
        if (want.kind != draw_type::regular) {
            // Comparing addresses shows that looking up by word and by kind lead to the same table
            // row, not to two equal copies. The regular kind is left out here and reached through
            // the loop below.
            EXPECT_EQ(&ShinyKindOf(want.word), &row);
        }
    }
    // Any other "Shiny" value, in any case, is a regular creature; the listed kinds leave it out.
    for (const char* other : {"", "Golden", "GOLDEN", "golden ", "regular", "rainbow"}) {
        // Matching is exact: a capital letter or a trailing space is enough to make the value
        // regular.
        EXPECT_EQ(ShinyKindOf(other).kind, draw_type::regular) << other;
        EXPECT_FALSE(IsShiny(other)) << other;
    }
    // Four rows less the regular one leave three, with golden first.
    ASSERT_EQ(ShinyKinds().size(), 3u);
    EXPECT_EQ(ShinyKinds().front().kind, draw_type::golden);
}

}  // namespace
}  // namespace zorbel
