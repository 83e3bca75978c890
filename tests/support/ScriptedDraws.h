#pragma once
// The arena's draws for a test: each kind of draw answers from its own
// queue, in order, and with a fixed answer once its queue is empty. A
// chance of 0.9 keeps the opponent in the strong band and the name in the
// stored language; a uniform draw gives its lower end; a whole number 0.
#include "multiplayer/ArenaDraws.h"

#include <deque>

namespace zorbel::testing {

class ScriptedDraws final : public ArenaDraws {
public:
    std::deque<float> chances;
    std::deque<float> uniforms;  // the values themselves, each within the range asked for
    std::deque<int32_t> belows;
    float default_chance = 0.9f;

    float Chance() override { return Take(chances, default_chance); }
    float Uniform(float a, float) override { return Take(uniforms, a); }
    int32_t Below(int32_t) override { return Take(belows, 0); }

private:
    template <class T>
    static T Take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        const T value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace zorbel::testing
