#pragma once
// The reveal's star count-up as plain numbers: where each star of a row
// stands, how long each star waits and at what pitch it sounds, how the row
// locks in, and the rarity name a star count earns. The reveal animation plays
// these on the World's clock.
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zorbel {

inline constexpr float kStarSpacing = 92;

struct StarRowLayout {
    std::vector<glm::vec2> stars;  // local positions, star 0 first
    glm::vec2 background{0, 0};    // the row background's size while counting
};

// Up to 10 stars on one row; from 11 the first half (rounded up) on a top row
// and the rest below it.
StarRowLayout ArrangeStarRow(int32_t n);

struct StarStep {
    float pitch = 1;   // of the star's sound
    float wait = 0;    // after the star, in seconds
    float row_y = -9;  // where the animated row stands once this star is in
};

struct StarLockIn {
    float folder_scale = 1;
    float background_height = 185;
    float folder_y = -24;
    glm::vec2 text_position{0, 41.5f};
};

struct StarCountUpPlan {
    std::vector<StarStep> steps;
    float wait_before_lock_in = 0;
    float lock_in_pitch = 1;  // the last star's pitch again (1 with no star)
    StarLockIn lock_in;
    float wait_after_lock_in = 0;
};

// The count-up of n stars at `speed_mod` (0.8 for a new result, 0.1 in the
// saved view): star k sounds at 0.9 + 0.06 k and waits speed_mod x (0.6 + 0.12 k).
StarCountUpPlan PlanStarCountUp(int32_t n, float speed_mod);

struct RarityName {
    std::string_view english;  // the key in the translation tables
    bool shiny_table = false;  // from 16 stars the names are in the shiny table
};

// "COMMON" for 3 stars up to "ETERNAL SUPREME" for 22; nothing outside 3 to 22.
std::optional<RarityName> RarityOf(int32_t stars);

}  // namespace zorbel
