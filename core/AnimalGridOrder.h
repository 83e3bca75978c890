#pragma once
// The order of the catalogue in the pick grid: unlocked special animals first
// (unicorn, plasma, black hole, dragon), then the current roster, then every
// other animal, which the grid shows locked. Each group is shuffled by
// placing its items at random positions below the group's last item.
#include "core/BreederState.h"
#include "core/LiveAnimal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

struct GridOrderInput {
    const std::vector<LiveAnimal>* catalogue = nullptr;  // file order
    const std::vector<std::string>* roster_animals = nullptr;
    bool man_woman_roster = false;
    breeder_state_t state = breeder_state_t::pick_a_dad;  // pick_a_dad or pick_a_mom
    std::string dad_animal_selected;                      // read on the mom pick
    std::function<bool(std::string_view special_animal)> is_unlocked;
    // A position from 0 to n - 1 (the engine random's int range).
    std::function<int(int n)> random_below;
    // Called for a roster name the catalogue lacks; it is left out.
    std::function<void(std::string_view animal_name)> on_missing;
};

std::vector<LiveAnimal> OrderAnimalsForPick(const GridOrderInput& input);

}  // namespace zorbel
