#pragma once
// The shiny kind of a combination and its odds, as plain rules: the first
// four counted combinations are regular, the scheduled one is the guaranteed
// golden, and after it each combination is golden by chance, rarer the more
// stars it has. Only golden is drawn in play; the other kinds exist in the
// data. Also each kind's display material.
#include "battle/rules/CreatureStats.h"
#include "battle/rules/ShinyKind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Material;
}

namespace zorbel {

// What the draw reads from the store.
struct ShinyDrawCounts {
    int32_t total_breeds = 0;
    int32_t when_get_first_shiny = 0;
    int32_t got_first_shiny = 0;
};

// The chance of a random golden for a stats text's star count: 1 in 20 up to
// 6 stars, then 1 in (5 x stars - 10).
double GoldenChance(int32_t start_stars);

// The random golden: `uniform` gives a double in [0, 1).
draw_type DrawCard(int32_t start_stars, const std::function<double()>& uniform);

// `uniform` is called only for the random draw.
draw_type DrawShinyKind(const ShinyDrawCounts& counts, int32_t start_stars, const std::function<double()>& uniform);

// The upper-case word whose translation labels the kind ("GOLDEN"); "" for regular.
std::string_view ShinyWord(draw_type kind);

// N of the odds text "1 in N" for a creature shown with `stars` (bonus
// included); nothing for a text that names no shiny kind.
std::optional<int32_t> OddsNumber(std::string_view shiny_str, int32_t stars);

// "1 in N" (translated) for a creature of that kind shown with `stars`, "N+"
// when `add_plus`; "???" for no kind.
std::string GetOddsString(std::string_view shiny_str, int32_t stars, bool add_plus);

// The display material of a shiny kind ("golden", "diamond", "iridescent"),
// the arena's 3D variant when `arena`; null (drawn plainly) for any other text.
std::shared_ptr<const engine::Material> ShinyToMaterial(std::string_view shiny_str, bool arena);

}  // namespace zorbel
