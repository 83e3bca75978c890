/*
 * Finds the playing time of an MP4 by walking its box headers: the top level is searched for
 * "moov", the inside of that for "mvhd", and the duration found there is divided by its time
 * scale. The reader checks each number against the end of the whole input, while the box functions
 * also check against the enclosing box.
 */
#include "engine/media/Mp4Duration.h"

#include <optional>
#include <string_view>

namespace engine {
namespace {

class BigEndianReader {
public:
    explicit BigEndianReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Big-endian: the bytes 00 00 01 02 give 258. Once `at` is known to be within the input, the
    // subtraction cannot wrap, where at + width could.
    std::optional<uint64_t> Read(size_t at, size_t width) const {
        if (at > bytes_.size() || bytes_.size() - at < width) return std::nullopt;
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) value = (value << 8) | bytes_[at + i];
        return value;
    }
    // Checks no bounds itself; ReadBox calls it only once 8 header bytes are known to fit. The
    // view points into the caller's bytes.
    std::string_view Type(size_t at) const {
        return {reinterpret_cast<const char*>(bytes_.data() + at), 4};
    }

private:
    std::span<const uint8_t> bytes_;
};

struct Box {
    size_t body;  // first byte after the header
    size_t end;
    std::string_view type;
};

// The box at `at` inside [at, container_end), or an error when its header or
// its declared size does not fit.
Result<Box> ReadBox(const BigEndianReader& in, size_t at, size_t container_end) {
    auto size32 = in.Read(at, 4);
    if (!size32 || container_end - at < 8) return Error{"MP4 box header cut off"};
    uint64_t size = *size32;
    size_t header = 8;
    // Size 1 means that the real size follows the type as 64 bits, which makes the header 16 bytes
    // long.
    if (size == 1) {
        auto size64 = in.Read(at + 8, 8);
        if (!size64) return Error{"MP4 box header cut off"};
        size = *size64;
        header = 16;
    } else if (size == 0) {
        size = container_end - at;  // runs to the end of its container
    }
    // A size of at least the header makes each step of FindBox move forward. Comparing with the
    // room left, not adding to `at`, keeps a huge 64-bit size from wrapping.
    if (size < header || size > container_end - at) return Error{"MP4 box size out of range"};
    return Box{at + header, at + static_cast<size_t>(size), in.Type(at + 4)};
}

Result<double> ReadMovieHeader(const BigEndianReader& in, const Box& mvhd) {
    auto version = in.Read(mvhd.body, 1);
    if (!version) return Error{"MP4 movie header cut off"};
    const size_t time_width = *version == 1 ? 8 : 4;
    // Version 1 stores its two dates and the duration in 8 bytes each, else 4. The scale is thus
    // at body + 12 or body + 20.
    const size_t scale_at = mvhd.body + 4 + 2 * time_width;
    auto scale = in.Read(scale_at, 4);
    auto duration = in.Read(scale_at + 4, time_width);
    // The reader knows only the end of the input, so the end of the box is tested here.
    if (!scale || !duration || scale_at + 4 + time_width > mvhd.end) return Error{"MP4 movie header cut off"};
    if (*scale == 0) return Error{"MP4 movie header has time scale 0"};
    return static_cast<double>(*duration) / static_cast<double>(*scale);
}

// Walks the boxes of [begin, end) looking for `type`.
Result<Box> FindBox(const BigEndianReader& in, size_t begin, size_t end, std::string_view type) {
    for (size_t at = begin; at + 8 <= end;) {
        ZORBEL_TRY_ASSIGN(auto box, ReadBox(in, at, end));
        if (box.type == type) return box;
        at = box.end;
    }
    return Error{"MP4 has no " + std::string(type) + " box"};
}

}  // namespace

Result<double> ReadMp4Duration(std::span<const uint8_t> bytes) {
    BigEndianReader in(bytes);
    ZORBEL_TRY_ASSIGN(auto moov, FindBox(in, 0, bytes.size(), "moov"));
    ZORBEL_TRY_ASSIGN(auto mvhd, FindBox(in, moov.body, moov.end, "mvhd"));
    return ReadMovieHeader(in, mvhd);
}

}  // namespace engine
