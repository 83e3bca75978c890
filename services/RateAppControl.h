#pragma once
// The rating prompt after the fourth and sixth combinations.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class RateAppControl : public engine::Component {
    ENGINE_COMPONENT(RateAppControl, engine::Component)

public:
    static inline thread_local engine::Ref<RateAppControl> Instance;

    void Init();
    // The store-review request; the rating prompt's own odds come with it. Shown at once with `always_show`.
    bool AttemptRateScreenPart2(bool always_show);
};

}  // namespace zorbel
