#pragma once
// The shipped animal catalogue as the combining screen loaded it, for a
// screen that names animals away from the grid. Defined beside the
// catalogue's loading (BreedControl_Roster.cpp).
#include "core/LiveAnimal.h"

#include <vector>

namespace zorbel {

// The catalogue in file order; empty while the scene has no combining screen.
const std::vector<LiveAnimal>& CatalogueAnimals();

}  // namespace zorbel
