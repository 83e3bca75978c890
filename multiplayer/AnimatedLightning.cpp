/*
 * Animates the lightning in fixed steps and ends the effect once the bolts have parted. Each step
 * may advance the shared sprite frame; when lerp_bolts_to_edges is set, it also eases both bolts
 * towards their snap points. The first bolt's progress alone triggers BoltsReachedEdges, which
 * clears the flag and removes the windows.
 */
#include "multiplayer/AnimatedLightning.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace zorbel {

void AnimatedLightning::Reflect(engine::TypeBuilder<AnimatedLightning>& type) {
    type.Field("img", &AnimatedLightning::img)
        .Field("img1", &AnimatedLightning::img1)
        .Field("img2", &AnimatedLightning::img2)
        .Field("img3", &AnimatedLightning::img3)
        .Field("img4", &AnimatedLightning::img4)
        .Field("img5", &AnimatedLightning::img5)
        .Field("frames", &AnimatedLightning::frames)
        .Field("advance_every_X_frames", &AnimatedLightning::advance_every_X_frames)
        .Field("bolt1", &AnimatedLightning::bolt1)
        .Field("bolt2", &AnimatedLightning::bolt2);
}

float AnimatedLightning::InverseLerpVector2(glm::vec2 a, glm::vec2 b, glm::vec2 input) {
    const glm::vec2 d = b - a;
    const float length_squared = glm::dot(d, d);
    // Coinciding points would otherwise divide by zero. In the normal case the input is projected
    // onto the line: from (0,0) to (10,0), the input (5,3) gives 50 / 100 = 0.5.
    if (length_squared == 0) return 0;
    return std::clamp(glm::dot(d, input - a) / length_squared, 0.0f, 1.0f);
}

void AnimatedLightning::FixedUpdate() {
    // With the default of 2 the counter goes 1, 2 and resets, so the sprite changes on every
    // second step. The index wraps at the end of the list, and all six images share it.
    if (++advance >= advance_every_X_frames) {
        advance = 0;
        if (!frames.empty()) {
            curr_frame = (curr_frame + 1) % static_cast<int32_t>(frames.size());
            for (const auto* image : {&img, &img1, &img2, &img3, &img4, &img5}) {
                if (*image) (*image)->sprite = frames[curr_frame];
            }
        }
    }
    if (!lerp_bolts_to_edges || !bolt1 || !bolt2 || !snap_top_left || !snap_bottom_right) return;
    // A step of 0.02 s gives 0.1. The upper clamp keeps a long step from overshooting the target.
    const float f = std::clamp(5 * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    const auto ease = [f](engine::Transform& bolt, const engine::Transform& target) {
        const glm::vec3 from = bolt.localPosition();
        // Moves by a share of the remaining distance, so the bolt slows as it nears the target;
        // hence the end test uses 0.98 rather than 1.
        bolt.SetLocalPosition(from + (target.localPosition() - from) * f);
    };
    ease(*bolt1, *snap_top_left);
    ease(*bolt2, *snap_bottom_right);
    // Progress is measured from the local origin, not from where the bolt started, and ignores z.
    const float progress =
        InverseLerpVector2({0, 0}, glm::vec2(snap_top_left->localPosition()), glm::vec2(bolt1->localPosition()));
    if (progress > 0.98f) BoltsReachedEdges();
}

void AnimatedLightning::BoltsReachedEdges() {
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->two_gradients_visible = false;
    // Clearing the flag stops further easing, so the end is not triggered again by later steps.
    lerp_bolts_to_edges = false;
    // The gradient copies sit in the bolts' masks and go with the window.
    if (WindowControl* windows = WindowControl::Instance.get()) {
        for (const char* name : {"Arena - Snap Lightning Bottom Right", "Arena - Snap Lightning Top Left",
                                 "Arena - Lightning"}) {
            windows->DestroyWindow(name);
        }
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimatedLightning);
