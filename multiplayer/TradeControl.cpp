#include "multiplayer/TradeControl.h"

#include "framework/WindowControl.h"

#include <algorithm>

namespace zorbel {

void TradeControl::Init() { added_animals = {-1, -1, -1}; }

int32_t TradeControl::NumAddedAnimals() const {
    return static_cast<int32_t>(std::count_if(added_animals.begin(), added_animals.end(), [](int32_t id) { return id != -1; }));
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::TradeControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::TradeControl);
