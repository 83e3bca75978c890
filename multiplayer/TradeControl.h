#pragma once
// The trade screens between two devices.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class TradeControl : public engine::Component {
    ENGINE_COMPONENT(TradeControl, engine::Component)

public:
    static inline thread_local engine::Ref<TradeControl> Instance;

    void Init();
};

}  // namespace zorbel
