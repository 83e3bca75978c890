/*
 * Eases the shown experience towards a target and draws it by resizing a mask over the yellow
 * fill. SetInitialExp places the bar at rest, AddXp sets the target and wakes FixedUpdate, and an
 * active step ends in RedrawYellow after the handlers, so a level size they change is already used
 * in that drawing.
 */
#include "framework/AnimatedXPBar.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace zorbel {

void AnimatedXPBar::Reflect(engine::TypeBuilder<AnimatedXPBar>& type) {
    type.Field("xp_bg", &AnimatedXPBar::xp_bg)
        .Field("xp_yellow_mask", &AnimatedXPBar::xp_yellow_mask)
        .Field("xp_yellow", &AnimatedXPBar::xp_yellow);
}

void AnimatedXPBar::SetInitialExp(int32_t curr_exp, int32_t next_level_exp, std::function<void()> level_up,
                                  std::function<void()> animation_end) {
    curr_xp = static_cast<float>(curr_exp);
    target_xp = curr_xp;
    next_level_xp = static_cast<float>(next_level_exp);
    on_level_up = std::move(level_up);
    on_animation_end = std::move(animation_end);
    animating = false;
    RedrawYellow(curr_xp, next_level_xp);
}

void AnimatedXPBar::AddXp(int32_t xp_add) {
    animating = true;
    target_xp = curr_xp + static_cast<float>(xp_add);
}

void AnimatedXPBar::FixedUpdate() {
    if (!animating) return;
    // A 0.02 s step closes 10% of the gap; the clamp makes a step of 0.2 s or more land on the
    // target instead of passing it.
    const float f = std::clamp(5 * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    curr_xp += (target_xp - curr_xp) * f;
    // One level-up a step at most, so every level's handler sees its own size.
    if (curr_xp >= next_level_xp - 0.1f) {
        // Taking the same amount off both keeps the gap: 10 heading for 25 at a level size of 10
        // becomes 0 heading for 15.
        curr_xp -= next_level_xp;
        target_xp -= next_level_xp;
        if (on_level_up) on_level_up();
    }
    if (curr_xp >= target_xp - 0.1f) {
        curr_xp = target_xp;
        // Cleared before the handler runs, so an AddXp made inside it stays in force.
        animating = false;
        if (on_animation_end) on_animation_end();
    }
    RedrawYellow(curr_xp, next_level_xp);
}

void AnimatedXPBar::RedrawYellow(float a, float b) {
    if (!xp_bg || !xp_yellow_mask) return;
    const float width = xp_bg->rect().width;
    // 5 of 20 on a 200-wide background gives a fill of 50 and a mask x of -75.
    const float fill = (b == 0 ? 0.0f : a / b) * width;
    xp_yellow_mask->SetSizeDelta({fill, xp_bg->rect().height});
    // The mask's left edge stays on the background's, and the fill stays put while the mask uncovers it.
    xp_yellow_mask->SetLocalPosition({(width - fill) * -0.5f, xp_bg->localPosition().y, 0});
    if (xp_yellow) {
        const glm::vec3 mask = xp_yellow_mask->localPosition();
        xp_yellow->SetLocalPosition({-mask.x, mask.y, 0});
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimatedXPBar);
