#pragma once
// The small picture of a pair: a two-colour pattern, encoded losslessly so the
// bytes (and so the seed written beside them) never depend on encoder tuning.
#include <cstdint>
#include <optional>
#include <vector>

namespace zorbel::tools {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

std::optional<std::vector<uint8_t>> WritePairPicture(Rgb first, Rgb second, uint64_t pattern_seed, int size = 96);

}  // namespace zorbel::tools
