#pragma once
// The shiny kinds and all that sets one apart from another, as one table of
// plain data (the battle rules read it too, so it stays a header alone). A
// new kind is a new last enumerator and its row, and the check below names
// the last kind: the build refuses a row missing or out of order.
#include "engine/core/KindTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorbel {

enum class draw_type : int32_t { regular = 0, golden = 1, diamond = 2, iridescent = 3 };

// N of the odds text "1 in N" at a star count s with the kind's bonus taken
// off: `best` while s is below `from_stars`, then `per_star` x s - `less`.
struct ShinyOdds {
    int32_t best = 0;
    int32_t from_stars = 0;
    int32_t per_star = 0;
    int32_t less = 0;
};

struct ShinyKind {
    draw_type kind;
    std::string_view word;            // its value under "Shiny" in a stats map and on the wire
    std::string_view shown_word;      // the word whose translation (shiny table) labels a result
    int32_t star_bonus;               // added to the stats text's "Stars" when it is shown
    int32_t battle_percent;           // its arena power bonus, in percent
    ShinyOdds odds;
    std::string_view plural_name;     // the popups' title of the kind (shiny table)
    std::string_view name;            // one creature of the kind (shiny table)
    std::string_view material;        // drawn with in 2D screens; "" for a plain picture
    std::string_view arena_material;  // the same in the 3D arena
    std::string_view colour_scheme;   // the stats key of its colour pair
};

inline constexpr std::array<ShinyKind, 4> kShinyKinds = {{
    {draw_type::regular, "", "", 0, 0, {}, "", "", "", "", "color_scheme"},
    {draw_type::golden, "golden", "GOLDEN", 3, 50, {20, 7, 5, 10}, "Golden Animals", "Golden Animal",
     "Assets/Materials/Shiny/golden.mat.json", "Assets/Materials/Shiny/golden arena.mat.json", "color_scheme_golden"},
    {draw_type::diamond, "diamond", "DIAMOND", 5, 100, {50, 7, 25, 100}, "Diamond Animals", "Diamond Animal",
     "Assets/Materials/Shiny/diamond.mat.json", "Assets/Materials/Shiny/diamond arena.mat.json", "color_scheme"},
    {draw_type::iridescent, "iridescent", "IRIDESCENT", 7, 200, {200, 7, 200, 1000}, "Iridescent Animals",
     "Iridescent Animal", "Assets/Materials/Shiny/iridescent.mat.json",
     "Assets/Materials/Shiny/iridescent arena.mat.json", "color_scheme"},
}};

static_assert(engine::HoldsARowPerValue(kShinyKinds, &ShinyKind::kind, draw_type::iridescent),
              "kShinyKinds holds one row per draw_type, in the enum's order");

constexpr const ShinyKind& ShinyKindOf(draw_type kind) { return kShinyKinds[static_cast<size_t>(kind)]; }

// The kind a "Shiny" value names; the regular row for "" and any other text.
constexpr const ShinyKind& ShinyKindOf(std::string_view word) {
    for (const ShinyKind& row : kShinyKinds) {
        if (!word.empty() && row.word == word) return row;
    }
    return kShinyKinds[0];
}

constexpr bool IsShiny(std::string_view word) { return ShinyKindOf(word).kind != draw_type::regular; }

// Golden, diamond and iridescent, for the screens that list them.
constexpr std::span<const ShinyKind> ShinyKinds() { return std::span(kShinyKinds).subspan(1); }

}  // namespace zorbel
