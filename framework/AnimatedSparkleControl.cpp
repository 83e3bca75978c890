/*
 * Exposes by name the two frame lists from which each AnimatedSparkle copies one in its Start.
 */
#include "framework/AnimatedSparkleControl.h"

namespace zorbel {

void AnimatedSparkleControl::Reflect(engine::TypeBuilder<AnimatedSparkleControl>& type) {
    type.Field("frames", &AnimatedSparkleControl::frames)
        .Field("frames_special_ability", &AnimatedSparkleControl::frames_special_ability);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimatedSparkleControl);
