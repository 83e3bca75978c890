#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/ui/ServiceHost.h"


namespace engine {

AnimationSystem::AnimationSystem(World& world)
    : world_(world), hook_(world.AddFrameHook(FramePhase::Animation, [this] { SampleAll(); })) {}

AnimationSystem::~AnimationSystem() { world_.RemoveFrameHook(hook_); }

AnimationSystem& AnimationSystem::Of(World& world) { return ServiceHost::Get<AnimationSystem>(world); }

void AnimationSystem::Add(Animation& animation) {
    if (!animation.ordered_) {
        animation.ordered_ = true;
        animation.order_ = next_order_++;
    }
    PlayingChanged(animation);
}

void AnimationSystem::PlayingChanged(Animation& animation) {
    if (!animation.ordered_) return;  // not enabled yet: it joins when it is
    if (animation.isPlaying()) playing_.Add(animation, animation.order_);
    else playing_.Remove(animation);
}

void AnimationSystem::Forget(Animation& animation) { playing_.Erase(animation); }

void AnimationSystem::SampleAll() {
    const double seconds = world_.clock().deltaTime();
    // An event may start or destroy animations: those first enabled during
    // the pass wait for the next frame.
    playing_.Run(next_order_, [seconds](Animation& animation) { animation.Sample(seconds); });
}

}  // namespace engine
