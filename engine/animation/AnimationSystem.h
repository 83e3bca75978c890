#pragma once
// Samples every playing Animation of one World once a frame, in the frame's
// animation phase (after LateUpdate, before the layout pass), in the order
// the components were first enabled. Only the playing ones are visited.
#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/scene/RunList.h"

namespace engine {

class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Of(World& world);

    // At its first enabling an animation takes its place in the order.
    void Add(Animation& animation);
    // It started or stopped playing.
    void PlayingChanged(Animation& animation);
    // It is about to be freed.
    void Forget(Animation& animation);
    void SampleAll();

private:
    World& world_;
    World::HookId hook_;
    uint64_t next_order_ = 0;
    RunList<Animation, &Animation::playing_> playing_;
};

}  // namespace engine
