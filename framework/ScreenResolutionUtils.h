#pragma once
// Tells phones from tablets and re-lays the screens when the screen size changes.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/core/WorldLocal.h"
#include "engine/scene/Component.h"

namespace zorbel {

class ScreenResolutionUtils : public engine::Component {
    ENGINE_COMPONENT(ScreenResolutionUtils, engine::Component)

public:
    static inline thread_local engine::Ref<ScreenResolutionUtils> Instance;

    void Init();

    // Tablets lay the screens out side by side; phones one above the other.
    static inline engine::WorldLocal<bool> is_tablet{false};
};

}  // namespace zorbel
