#pragma once
// Writes a small MP4 file that carries the metadata of a creature video (a
// 544 x 544 "hvc1" track of 7 seconds) around a sample payload that is no real
// picture data. The headless video player and the download checks read only
// the boxes, so a decodable stream would add size and a codec run for nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace zorbel::tools {

struct Mp4Description {
    uint32_t width = 544;
    uint32_t height = 544;
    uint32_t timescale = 600;
    uint32_t duration = 4200;  // in timescale units: 7 s
    uint32_t frames = 168;     // 24 frames a second
    uint32_t frame_size = 12;  // bytes per sample of payload
    uint64_t payload_seed = 0; // makes each file's payload (and so its middle bytes) its own
};

std::vector<uint8_t> WriteMp4(const Mp4Description& description);

}  // namespace zorbel::tools
