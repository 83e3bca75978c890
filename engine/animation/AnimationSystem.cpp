#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/ui/ServiceHost.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem(World& world)
    : world_(world), hook_(world.AddFrameHook(FramePhase::Animation, [this] { SampleAll(); })) {}

AnimationSystem::~AnimationSystem() { world_.RemoveFrameHook(hook_); }

AnimationSystem& AnimationSystem::Of(World& world) { return ServiceHost::Get<AnimationSystem>(world); }

void AnimationSystem::Add(Animation& animation) {
    const Ref<Animation> ref(&animation);
    if (std::find(animations_.begin(), animations_.end(), ref) == animations_.end()) animations_.push_back(ref);
}

void AnimationSystem::SampleAll() {
    std::erase_if(animations_, [](const Ref<Animation>& animation) { return !animation.alive(); });
    const double seconds = world_.clock().deltaTime();
    // An event may start or destroy animations: sample the ones known now.
    const auto animations = animations_;
    for (const Ref<Animation>& animation : animations) {
        if (Animation* live = animation.get()) live->Sample(seconds);
    }
}

}  // namespace engine
