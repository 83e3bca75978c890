/*
 * Computes the layout, timing and rarity name of the star count-up as plain values, without
 * drawing or waiting itself. The functions share no state, but the layout and the plan both switch
 * to their two-row form at 11 stars and have to change together.
 */
#include "core/StarCountUp.h"

#include <array>

namespace zorbel {

namespace {

// Appends `count` stars centred on a row at height y.
void PlaceRow(std::vector<glm::vec2>& out, int32_t count, float y) {
    for (int32_t k = 0; k < count; ++k) {
        // Three stars stand at -92, 0 and 92, two at -46 and 46.
        out.push_back({(static_cast<float>(k) - static_cast<float>(count - 1) / 2) * kStarSpacing, y});
    }
}

}  // namespace

StarRowLayout ArrangeStarRow(int32_t n) {
    StarRowLayout layout;
    if (n <= 0) return layout;
    if (n <= 10) {
        PlaceRow(layout.stars, n, 0);
        layout.background = {kStarSpacing * static_cast<float>(n) + 80, 160};
        return layout;
    }
    // For 11 stars this puts 6 on top and 5 below. The background follows the wider top row: 6 x
    // 92 + 80 = 632.
    const int32_t top = (n + 1) / 2;
    PlaceRow(layout.stars, top, 30);
    PlaceRow(layout.stars, n - top, -30);
    layout.background = {kStarSpacing * static_cast<float>(top) + 80, 185};
    return layout;
}

StarCountUpPlan PlanStarCountUp(int32_t n, float speed_mod) {
    StarCountUpPlan plan;
    for (int32_t k = 0; k < n; ++k) {
        StarStep step;
        step.pitch = 0.9f + 0.06f * static_cast<float>(k);
        step.wait = speed_mod * (0.6f + 0.12f * static_cast<float>(k));
        // k + 1 is the count with this star in, so the tenth still uses -9 and the eleventh moves
        // the row to 8.
        step.row_y = k + 1 <= 10 ? -9.0f : 8.0f;
        plan.steps.push_back(step);
    }
    // Ten stars at speed 0.8 wait (0.5 + 0.1) x 0.8 = 0.48 seconds.
    plan.wait_before_lock_in = (0.05f * static_cast<float>(n) + 0.1f) * speed_mod;
    plan.lock_in_pitch = plan.steps.empty() ? 1.0f : plan.steps.back().pitch;
    if (n >= 11) plan.lock_in = {0.85f, 225, -28, {0, 59.7f}};
    plan.wait_after_lock_in = speed_mod;
    return plan;
}

std::optional<RarityName> RarityOf(int32_t stars) {
    static constexpr std::array<std::string_view, 20> kNames = {
        "COMMON",        "UNIQUE",          "RARE",          "ULTRA RARE",     "LEGENDARY",
        "MYTHICAL",      "DIVINE",          "SUPREME",       "ALPHA SUPREME",  "GAMMA SUPREME",
        "ZETA SUPREME",  "THETA SUPREME",   "KAPPA SUPREME", "OMICRON SUPREME", "SIGMA SUPREME",
        "OMEGA SUPREME", "TYPHON SUPREME",  "HYPERION SUPREME", "APEX SUPREME", "ETERNAL SUPREME",
    };
    if (stars < 3 || stars > 22) return std::nullopt;
    // The table starts at 3 stars, so 16 stars read index 13, "OMICRON SUPREME", the first name
    // marked for the shiny table.
    return RarityName{kNames[static_cast<size_t>(stars - 3)], stars >= 16};
}

}  // namespace zorbel
