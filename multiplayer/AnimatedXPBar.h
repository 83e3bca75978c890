#pragma once
// An experience bar: how much of the way to the next level a creature has
// come, filled up in steps when experience is added.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <functional>

namespace zorbel {

class AnimatedXPBar : public engine::Component {
    ENGINE_COMPONENT(AnimatedXPBar, engine::Component)

public:
    // The filled part; its fill amount shows curr_exp of next_level_exp.
    engine::Ref<engine::Image> fill;
    int32_t curr_exp = 0;
    int32_t next_level_exp = 5;

    // Starts again from `curr` of `next_level`; the callbacks belong to the round-over screen.
    void SetInitialExp(int32_t curr, int32_t next_level, std::function<void()> on_level_up,
                       std::function<void()> on_animation_end);
    // Adds experience. The round-over screen's step-by-step fill comes with it; until then the bar shows the sum at once.
    void AddXp(int32_t xp_add);

    static void Reflect(engine::TypeBuilder<AnimatedXPBar>& type) { type.Field("fill", &AnimatedXPBar::fill); }

private:
    void Redraw();

    std::function<void()> on_level_up_;
    std::function<void()> on_animation_end_;
};

}  // namespace zorbel
