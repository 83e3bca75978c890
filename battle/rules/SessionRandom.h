#pragma once
// The battle's one source of chance. Both devices of a friends match seed it
// alike and must take the same draws, so the generator is fixed down to the
// bit: SplitMix64 over the seed sign-extended to 64 bits, each draw the top 53
// bits of the next output scaled into [0, 1). No library distribution is used:
// their algorithms differ between standard libraries.
#include <cstdint>

namespace zorbel {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // The next double, uniform in [0, 1).
    virtual double NextDouble() = 0;
};

class SplitMix64Random final : public RandomSource {
public:
    explicit SplitMix64Random(int32_t seed) : state_(static_cast<uint64_t>(static_cast<int64_t>(seed))) {}

    uint64_t NextBits() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    double NextDouble() override { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

private:
    uint64_t state_;
};

}  // namespace zorbel
