#pragma once
// What the shared scene objects of the combining screen (the animal grid, the
// big pick images, the header) currently show. The hub keeps it as
// MainController::breeder_state; grid cells and screens read it.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace zorbel {

enum class breeder_state_t : int32_t {
    none = 0,
    pick_a_dad = 1,
    pick_a_mom = 2,
    fuse = 3,
    show_results = 4,
    saved_animals_view_ = 5,
    saved_animals_pick_fighters = 6,
    trade_animals = 7,
};

// States 5 to 7 show saved creatures in the grid; the others show catalogue animals.
inline bool ShowsSavedCreatures(breeder_state_t state) {
    return state == breeder_state_t::saved_animals_view_ || state == breeder_state_t::saved_animals_pick_fighters ||
           state == breeder_state_t::trade_animals;
}

inline bool IsOneOf(breeder_state_t state, std::initializer_list<breeder_state_t> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace zorbel
