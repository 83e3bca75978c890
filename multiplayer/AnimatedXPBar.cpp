/*
 * Holds the experience shown by a bar and redraws its fill whenever that changes.
 */
#include "multiplayer/AnimatedXPBar.h"

#include <algorithm>

namespace zorbel {

void AnimatedXPBar::SetInitialExp(int32_t curr, int32_t next_level, std::function<void()> on_level_up,
                                  std::function<void()> on_animation_end) {
    curr_exp = curr;
    next_level_exp = next_level;
    on_level_up_ = std::move(on_level_up);
    on_animation_end_ = std::move(on_animation_end);
    Redraw();
}

void AnimatedXPBar::AddXp(int32_t xp_add) {
    curr_exp += xp_add;
    Redraw();
    // Runs within the same call, after the fill is updated.
    if (on_animation_end_) on_animation_end_();
}

void AnimatedXPBar::Redraw() {
    if (!fill) return;
    // 3 of 5 fills 0.6 and 7 of 5 stays at 1; a target of 0 or less gives an empty bar.
    fill->fillAmount = next_level_exp > 0 ? std::clamp(static_cast<float>(curr_exp) / next_level_exp, 0.0f, 1.0f) : 0.0f;
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimatedXPBar);
