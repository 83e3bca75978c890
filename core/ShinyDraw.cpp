/*
 * Decides whether a combination comes out golden, from the stored counts, its stars and a random
 * number passed in by the caller.
 */
#include "core/ShinyDraw.h"

namespace zorbel {

double GoldenChance(int32_t start_stars) {
    if (start_stars <= 6) return 0.05;
    // At 6 stars this would also give 1/20, so the odds join without a jump; 7 stars give 1/25.
    // The branch above keeps 2 stars from dividing by zero.
    return 1.0 / (5.0 * start_stars - 10.0);
}

draw_type DrawCard(int32_t start_stars, const std::function<double()>& uniform) {
    return uniform() < GoldenChance(start_stars) ? draw_type::golden : draw_type::regular;
}

draw_type DrawShinyKind(const ShinyDrawCounts& counts, int32_t start_stars, const std::function<double()>& uniform) {
    if (counts.total_breeds < 4) return draw_type::regular;
    if (counts.got_first_shiny != 0) return DrawCard(start_stars, uniform);
    return counts.total_breeds == counts.when_get_first_shiny ? draw_type::golden : draw_type::regular;
}

std::string_view ShinyWord(draw_type kind) { return ShinyKindOf(kind).shown_word; }

}  // namespace zorbel
