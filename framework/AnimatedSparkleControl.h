#pragma once
// Holds the sparkle frame sets that every animated sparkle reads.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/scene/Component.h"

namespace zorbel {

class AnimatedSparkleControl : public engine::Component {
    ENGINE_COMPONENT(AnimatedSparkleControl, engine::Component)

public:
    static inline thread_local engine::Ref<AnimatedSparkleControl> Instance;
};

}  // namespace zorbel
