#pragma once
// A video stored in the asset pack: its key and its length, read from the
// MP4's movie header when the clip is loaded. No frame is ever decoded.
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

struct VideoClip {
    std::string name;     // the key's file name without extension
    double length = 0;    // seconds

    static Result<VideoClip> FromMp4(std::string name, std::span<const uint8_t> bytes);
};

}  // namespace engine
