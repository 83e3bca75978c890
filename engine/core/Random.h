#pragma once
// The engine random of a World. The ranges follow the game's needs exactly:
// the int range excludes its upper end, the float range includes both ends
// (std::uniform_real_distribution would exclude it, so none is used here;
// every draw is computed from raw 32-bit words, the same on every platform).
#include <cstdint>
#include <optional>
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

// A seed from the clock, different from one call to the next.
uint32_t ClockSeed();

// Where every generator that would be seeded from the clock takes its seed
// (the battle's session random, the golden draw's, the arena's): with a fixed
// seed (the front end's --seed, a test's WorldOptions::random_seed) they come
// one after another from a sequence of that seed, so a run repeats exactly;
// without one, from the clock.
class SeedSource {
public:
    explicit SeedSource(std::optional<uint32_t> fixed = std::nullopt);

    uint32_t Next();

private:
    std::optional<uint64_t> state_;
};

// The calling thread's World generator (seeded from the clock unless a test
// set the seed through WorldOptions or InitState).
namespace Random {
void InitState(uint32_t seed);
int Range(int min, int max);
float Range(float min, float max);
float value();
// The next seed of the World's SeedSource; from the clock on a thread without a World.
uint32_t NewSeed();
}  // namespace Random

}  // namespace engine
