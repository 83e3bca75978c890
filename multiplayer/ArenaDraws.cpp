/*
 * Passes each draw on to the engine's random; a count below 1 gives 0 without drawing.
 */
#include "multiplayer/ArenaDraws.h"

#include "engine/core/Random.h"

namespace zorbel {

float WorldDraws::Chance() { return engine::Random::value(); }

float WorldDraws::Uniform(float a, float b) { return engine::Random::Range(a, b); }

int32_t WorldDraws::Below(int32_t n) { return n < 1 ? 0 : engine::Random::Range(0, n); }

}  // namespace zorbel
