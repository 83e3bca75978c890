#pragma once
// The shiny kind of a combination and its odds, as plain rules: the first
// four counted combinations are regular, the scheduled one is the guaranteed
// golden, and after it each combination is golden by chance, rarer the more
// stars it has. Only golden is drawn in play; the other kinds exist in the
// data. How each kind shows (its material, its odds text) is
// framework/ShinyLook.h.
#include "battle/rules/CreatureStats.h"
#include "battle/rules/ShinyKind.h"

#include <cstdint>
#include <functional>
#include <string_view>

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

}  // namespace zorbel
