#pragma once
// The length of an MP4 file from its movie header ("moov" > "mvhd"), without
// decoding anything. The headless video player needs nothing else of a file.
#include "engine/core/Result.h"

#include <cstdint>
#include <span>

namespace engine {

// Seconds of the movie (duration / time scale). Truncated boxes, a box size
// that runs past its container, or no movie header at all are errors.
Result<double> ReadMp4Duration(std::span<const uint8_t> bytes);

}  // namespace engine
