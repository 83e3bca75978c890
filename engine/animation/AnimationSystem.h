#pragma once
// Samples every playing Animation of one World once a frame, in the frame's
// animation phase (after LateUpdate, before the layout pass), in the order
// the components were first enabled.
#include "engine/core/World.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {

class Animation;

class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Of(World& world);

    void Add(Animation& animation);
    void SampleAll();

private:
    World& world_;
    World::HookId hook_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
