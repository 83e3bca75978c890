#pragma once
// Holds the sparkle frame sets every animated sparkle reads: the menu
// sparkle and the stat special-ability sparkle.
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace zorbel {

class AnimatedSparkleControl : public engine::Component {
    ENGINE_COMPONENT(AnimatedSparkleControl, engine::Component)

public:
    static inline thread_local engine::Ref<AnimatedSparkleControl> Instance;

    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    std::vector<std::shared_ptr<const engine::Sprite>> frames_special_ability;

    static void Reflect(engine::TypeBuilder<AnimatedSparkleControl>& type);
};

}  // namespace zorbel
