#pragma once
// "scroll up|down N" as a finger does it on the screen's list: press inside
// it, drag by three quarters of its height a stroke, hold still until it
// would no longer coast, lift. Moves stay short enough for a recycled grid to
// move its cells on the way.
#include "engine/core/Result.h"
#include "engine/scene/Object.h"
#include "framework/ScrollRegion.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zorbel::terminal {

struct FingerStep {
    enum class Kind { Down, Move, Up };
    Kind kind;
    glm::vec2 position;
};

struct ScrollGesture {
    engine::Ref<ScrollRegion> region;
    std::vector<FingerStep> steps;
};

// The largest visible list that a finger can reach now, and the drag for it.
// `down` shows what lies further down the list.
engine::Result<ScrollGesture> PlanScroll(bool down, int screens);

}  // namespace zorbel::terminal
