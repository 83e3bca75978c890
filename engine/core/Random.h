#pragma once
// The engine random of a World. The ranges follow the game's needs exactly:
// the int range excludes its upper end, the float range includes both ends
// (std::uniform_real_distribution would exclude it, so none is used here;
// every draw is computed from raw 32-bit words, the same on every platform).
#include <cstdint>
#include <random>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed);

    // An integer in [min, max); `min` when the range is empty.
    int Range(int min, int max);
    // A float in [min, max], both ends reachable; the ends may come in either order.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float value();

private:
    uint32_t NextWord() { return static_cast<uint32_t>(engine_()); }

    std::mt19937 engine_;
};

// The calling thread's World generator (seeded from the clock unless a test
// set the seed through WorldOptions or InitState).
namespace Random {
void InitState(uint32_t seed);
int Range(int min, int max);
float Range(float min, float max);
float value();
}  // namespace Random

}  // namespace engine
