#pragma once
// The trade screens between two devices.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>

namespace zorbel {

class TradeControl : public engine::Component {
    ENGINE_COMPONENT(TradeControl, engine::Component)

public:
    static inline thread_local engine::Ref<TradeControl> Instance;

    void Init();

    // The saved ids offered in the trade, left to right; -1 for an empty slot.
    std::array<int32_t, 3> added_animals{-1, -1, -1};
    int32_t NumAddedAnimals() const;
};

}  // namespace zorbel
