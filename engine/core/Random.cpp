#include "engine/core/Random.h"

#include "engine/core/World.h"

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

namespace Random {
void InitState(uint32_t seed) { World::Current().random().Seed(seed); }
int Range(int min, int max) { return World::Current().random().Range(min, max); }
float Range(float min, float max) { return World::Current().random().Range(min, max); }
float value() { return World::Current().random().value(); }
}  // namespace Random

}  // namespace engine
