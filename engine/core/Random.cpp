#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <chrono>

namespace engine {

void RandomGenerator::Seed(uint32_t seed) { engine_.seed(seed); }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely for spans that do not divide 2^32.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t word;
    do {
        word = NextWord();
    } while (word >= limit);
    return static_cast<int>(min + static_cast<int64_t>(word % span));
}

float RandomGenerator::value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextWord() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float t = value();
    const float result = min + (max - min) * t;
    // Rounding must never step outside the closed range.
    const float low = min < max ? min : max;
    const float high = min < max ? max : min;
    return result < low ? low : (result > high ? high : result);
}

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

SeedSource::SeedSource(std::optional<uint32_t> fixed) {
    if (fixed) state_ = *fixed;
}

uint32_t SeedSource::Next() {
    if (!state_) return ClockSeed();
    // SplitMix64: neighbouring fixed seeds still give unrelated sequences.
    uint64_t z = (*state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

namespace Random {
void InitState(uint32_t seed) { World::Current().random().Seed(seed); }
int Range(int min, int max) { return World::Current().random().Range(min, max); }
float Range(float min, float max) { return World::Current().random().Range(min, max); }
float value() { return World::Current().random().value(); }
uint32_t NewSeed() {
    World* world = World::TryCurrent();
    return world ? world->seeds().Next() : ClockSeed();
}
}  // namespace Random

}  // namespace engine
