#pragma once
// Reads a video's length, frame size and codec straight from its MP4 boxes,
// decoding nothing: downloaded videos are checked with these before they are kept.
#include "engine/core/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorbel {

struct Mp4Metadata {
    std::chrono::milliseconds Duration{0};  // zero without a movie header or with time scale 0
    int32_t Width = 0;                      // of the last visual sample description read
    int32_t Height = 0;
    std::optional<std::string> Codec;       // its format code, e.g. "hvc1"
    bool HasMovieHeader = false;            // a whole mvhd box was read
};

class Mp4Parser {
public:
    // Fails when the data ends inside a field the walk reads, or when boxes nest
    // deeper than any real file does. A file without the boxes sought gives the
    // defaults.
    static engine::Result<Mp4Metadata> ReadMetadata(std::span<const uint8_t> data);

    // A real file nests moov/trak/mdia/minf/stbl five deep; the bound keeps a
    // hostile file of nested boxes off the stack.
    static constexpr int kMaxDepth = 8;

private:
    class Reader;
    static engine::Status ParseBoxes(Reader& reader, uint64_t containerEnd, Mp4Metadata& meta, int depth);
    static engine::Status ReadMovieHeader(Reader& reader, Mp4Metadata& meta);
    static engine::Status ReadVideoSampleEntry(Reader& reader, Mp4Metadata& meta);
};

}  // namespace zorbel
