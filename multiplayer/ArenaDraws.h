#pragma once
// The random draws of the arena's rules (the opponent's pair, name, levels and
// first move, the cache's choices, the experience awarded), behind one small
// interface so that tests can script each draw. In the game they come from the
// World's engine random.
#include <cstdint>

namespace zorbel {

class ArenaDraws {
public:
    virtual ~ArenaDraws() = default;
    // A chance value, in [0, 1].
    virtual float Chance() = 0;
    // A real number in [a, b], both ends possible.
    virtual float Uniform(float a, float b) = 0;
    // A whole number from 0 to n - 1 (0 when n is below 1).
    virtual int32_t Below(int32_t n) = 0;
    // A whole number from lo to hi, both ends possible.
    int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }
};

// The World's engine random.
class WorldDraws final : public ArenaDraws {
public:
    float Chance() override;
    float Uniform(float a, float b) override;
    int32_t Below(int32_t n) override;
};

}  // namespace zorbel
