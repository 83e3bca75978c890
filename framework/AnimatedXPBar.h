#pragma once
// The experience bar: a yellow fill revealed from the left by a mask over the
// bar's background. AddXp eases the shown experience towards its target on
// the fixed step; each time the fill reaches the level's size it wraps round
// and reports a level-up (whose handler may change the level's size), and
// when the target is reached it stops and reports that once. The round-over
// cards, the fighter-pick and trade previews and the info panel use it.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <functional>

namespace zorbel {

class AnimatedXPBar : public engine::Component {
    ENGINE_COMPONENT(AnimatedXPBar, engine::Component)

public:
    engine::Ref<engine::RectTransform> xp_bg;
    engine::Ref<engine::RectTransform> xp_yellow_mask;
    engine::Ref<engine::RectTransform> xp_yellow;

    bool animating = false;
    float curr_xp = 0;
    float target_xp = 0;
    float next_level_xp = 5;
    std::function<void()> on_level_up;
    std::function<void()> on_animation_end;

    // At rest at `curr_exp` of `next_level_exp`; either action may be empty.
    void SetInitialExp(int32_t curr_exp, int32_t next_level_exp, std::function<void()> level_up = {},
                       std::function<void()> animation_end = {});
    void AddXp(int32_t xp_add);
    // The fill for `a` of `b` (none when `b` is 0).
    void RedrawYellow(float a, float b);

    static void Reflect(engine::TypeBuilder<AnimatedXPBar>& type);

protected:
    void FixedUpdate() override;
};

}  // namespace zorbel
