#pragma once
// One slot of a pick screen's graphics ("Animal Left", "Animal Middle",
// "Animal Right" of the arena's fighter pick and of both sides of the trade's
// offers): its picture ("Animate/Animal_Img"), its "Level Bar" with "Text" and
// "xp bar", and on the trade's slots its "Star" with "Text". The one place
// that knows how a slot is drawn and emptied. A drawn slot reads as one line,
// the creature its picture shows with its level ("Rabger Lvl 2").
#include "engine/graphics/Sprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace zorbel {

inline constexpr std::array<const char*, 3> kOfferSlotNames = {"Animal Left", "Animal Middle", "Animal Right"};

struct OfferSlotLook {
    std::shared_ptr<const engine::Sprite> picture;
    std::string shiny_str;
    // The creature's name, where this device knows it (a friend's preview carries none).
    std::string name;
    int32_t level = 1;
    int32_t curr_exp = 0;
    int32_t next_level_exp = 5;
    bool show_level_bar = true;
    // The star count, for the slots that show one.
    std::optional<int32_t> stars;
};

// Draws the look into the slot; the level bar fills from 0 to curr_exp of next_level_exp.
void DrawOfferSlot(engine::GameObject& slot, const OfferSlotLook& look);
// The hub's empty-slot picture with no material, no name, the level bar hidden, and the star too when `hide_star`.
void MakeOfferSlotEmpty(engine::GameObject& slot, bool hide_star);

}  // namespace zorbel
