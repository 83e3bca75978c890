/*
 * Places two arrows by blending each between a start and an end height with one shared progress
 * value. Update does this on each frame while the flag is set. The layout routine fills in the
 * heights, which are not among the reflected fields, so it has to run before the arrows can
 * travel.
 */
#include "multiplayer/ArenaUsernamesAnimation.h"

#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"

#include <algorithm>

namespace zorbel {

void ArenaUsernamesAnimation::Reflect(engine::TypeBuilder<ArenaUsernamesAnimation>& type) {
    type.Field("animating_anything", &ArenaUsernamesAnimation::animating_anything)
        .Field("upper_anchored_x", &ArenaUsernamesAnimation::upper_anchored_x)
        .Field("lower_anchored_x", &ArenaUsernamesAnimation::lower_anchored_x)
        .Field("shift_percent", &ArenaUsernamesAnimation::shift_percent)
        .Field("arrow_lower", &ArenaUsernamesAnimation::arrow_lower)
        .Field("arrow_upper", &ArenaUsernamesAnimation::arrow_upper);
}

void ArenaUsernamesAnimation::UpdateArrows() {
    // Progress beyond either end, such as 1.2, holds the arrows at that end.
    const float p = std::clamp(shift_percent, 0.0f, 1.0f);
    if (arrow_lower) {
        arrow_lower->transform().SetLocalPosition({lower_anchored_x, lower_start_y + (lower_end_y - lower_start_y) * p, 0});
    }
    if (arrow_upper) {
        arrow_upper->transform().SetLocalPosition({upper_anchored_x, upper_start_y + (upper_end_y - upper_start_y) * p, 0});
    }
}

void ArenaUsernamesAnimation::Update() {
    if (animating_anything) UpdateArrows();
}

namespace {

// The arrows' paths follow the middle line.
void ReArrangeArenaUsernames(DebugCanvasLines& lines) {
    engine::GameObject* window = DebugCanvasLines::Window("Arena - Usernames");
    auto* arrows = window ? window->GetComponent<ArenaUsernamesAnimation>() : nullptr;
    if (!arrows) return;
    // Only the lower path depends on the line. A middle of 50 gives a lift of 8.38, so it runs
    // from about -878.7 to -1079.
    const float lift = 69.2f - lines.screenPercentageMiddle - 10.82f;
    arrows->upper_start_y = 727;
    arrows->upper_end_y = 1188;
    arrows->lower_start_y = lift * -41.25f - 533;
    arrows->lower_end_y = lift * -50 - 660;
    // Shows the new heights even when nothing is animating.
    arrows->UpdateArrows();
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ArenaUsernamesAnimation);
ZORBEL_RE_ARRANGER("ReArrangeArenaUsernames", &zorbel::ReArrangeArenaUsernames);
