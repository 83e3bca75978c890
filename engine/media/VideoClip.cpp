/*
 * Builds a VideoClip from MP4 bytes in memory, putting the clip's name before any error about its
 * length.
 */
#include "engine/media/VideoClip.h"

#include "engine/media/Mp4Duration.h"

namespace engine {

Result<VideoClip> VideoClip::FromMp4(std::string name, std::span<const uint8_t> bytes) {
    auto length = ReadMp4Duration(bytes);
    if (!length) return Error{name + ": " + length.error().message};
    return VideoClip{std::move(name), *length};
}

}  // namespace engine
