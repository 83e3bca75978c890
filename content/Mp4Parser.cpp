#include "content/Mp4Parser.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace zorbel {

// Big-endian reads over the whole file. Positions are 64-bit and only move
// forward; a read past the end fails instead of wrapping.
class Mp4Parser::Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    uint64_t position() const { return position_; }
    // Box ends may lie past the data; reading there fails, moving there does not.
    void Seek(uint64_t position) { position_ = position; }

    bool Skip(uint64_t count) {
        if (!Has(count)) return false;
        position_ += count;
        return true;
    }
    bool ReadUInt16BE(uint16_t& out) { return ReadBigEndian(2, out); }
    bool ReadUInt32BE(uint32_t& out) { return ReadBigEndian(4, out); }
    bool ReadUInt64BE(uint64_t& out) { return ReadBigEndian(8, out); }
    bool ReadByte(uint8_t& out) { return ReadBigEndian(1, out); }
    // Four bytes as ASCII; bytes above 0x7F read as '?', as an ASCII decoder does.
    bool ReadFourCC(std::string& out) {
        if (!Has(4)) return false;
        out.clear();
        for (int i = 0; i < 4; ++i) {
            uint8_t c = data_[position_++];
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return true;
    }

private:
    bool Has(uint64_t count) const { return position_ <= data_.size() && data_.size() - position_ >= count; }

    template <class T>
    bool ReadBigEndian(int count, T& out) {
        if (!Has(static_cast<uint64_t>(count))) return false;
        uint64_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | data_[position_++];
        out = static_cast<T>(value);
        return true;
    }

    std::span<const uint8_t> data_;
    uint64_t position_ = 0;
};

namespace {

engine::Error Truncated(std::string_view what, uint64_t at) {
    return engine::Error{"the file ends inside " + std::string(what) + " at byte " + std::to_string(at)};
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max() : a + b;
}

bool IsContainer(std::string_view type) {
    return type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl";
}

std::chrono::milliseconds ToMilliseconds(uint64_t duration, uint32_t timeScale) {
    double milliseconds = static_cast<double>(duration) / timeScale * 1000.0 + 0.5;
    constexpr double kMax = 9.2e18;  // below the int64 limit, far beyond any video
    return std::chrono::milliseconds(static_cast<int64_t>(std::min(milliseconds, kMax)));
}

}  // namespace

engine::Result<Mp4Metadata> Mp4Parser::ReadMetadata(std::span<const uint8_t> data) {
    Reader reader(data);
    Mp4Metadata meta;
    ZORBEL_TRY(ParseBoxes(reader, data.size(), meta, 0));
    return meta;
}

engine::Status Mp4Parser::ParseBoxes(Reader& reader, uint64_t containerEnd, Mp4Metadata& meta, int depth) {
    if (depth > kMaxDepth) return engine::Error{"boxes nest more than " + std::to_string(kMaxDepth) + " deep"};
    while (SaturatingAdd(reader.position(), 8) <= containerEnd) {
        uint64_t start = reader.position();
        uint32_t size32 = 0;
        std::string type;
        if (!reader.ReadUInt32BE(size32) || !reader.ReadFourCC(type)) return Truncated("a box header", start);
        uint64_t size = size32;
        if (size32 == 1 && !reader.ReadUInt64BE(size)) return Truncated("a 64-bit box size", start);
        // Size 0 ("to the end of the file") and nonsense sizes end this container.
        if (size < 8) return {};
        // Positions are signed 64-bit numbers in the format's own model: a size
        // that carries the end past that range turns it negative, before the
        // start of the data, and the file is broken.
        if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - start) {
            return engine::Error{"the box at byte " + std::to_string(start) + " ends beyond any position"};
        }
        uint64_t end = start + size;

        if (IsContainer(type)) {
            ZORBEL_TRY(ParseBoxes(reader, end, meta, depth + 1));
        } else if (type == "mvhd") {
            ZORBEL_TRY(ReadMovieHeader(reader, meta));
        } else if (type == "stsd") {
            uint8_t version = 0;
            uint32_t entries = 0;
            if (!reader.ReadByte(version) || !reader.Skip(3) || !reader.ReadUInt32BE(entries))
                return Truncated("a sample description", start);
            if (entries != 0) {
                ZORBEL_TRY(ReadVideoSampleEntry(reader, meta));
            }
        }
        reader.Seek(end);
    }
    return {};
}

engine::Status Mp4Parser::ReadMovieHeader(Reader& reader, Mp4Metadata& meta) {
    uint64_t start = reader.position();
    uint8_t version = 0;
    if (!reader.ReadByte(version) || !reader.Skip(3)) return Truncated("the movie header", start);
    bool wide = version == 1;
    uint32_t timeScale = 0;
    uint64_t duration = 0;
    bool read = reader.Skip(wide ? 16 : 8) && reader.ReadUInt32BE(timeScale);
    if (read && wide) {
        read = reader.ReadUInt64BE(duration);
    } else if (read) {
        uint32_t duration32 = 0;
        read = reader.ReadUInt32BE(duration32);
        duration = duration32;
    }
    if (!read) return Truncated("the movie header", start);
    meta.HasMovieHeader = true;
    if (timeScale != 0) meta.Duration = ToMilliseconds(duration, timeScale);
    return {};
}

engine::Status Mp4Parser::ReadVideoSampleEntry(Reader& reader, Mp4Metadata& meta) {
    uint64_t start = reader.position();
    std::string codec;
    uint16_t width = 0;
    uint16_t height = 0;
    if (!reader.Skip(4) || !reader.ReadFourCC(codec) || !reader.Skip(8 + 16) || !reader.ReadUInt16BE(width) ||
        !reader.ReadUInt16BE(height))
        return Truncated("a visual sample entry", start);
    meta.Codec = std::move(codec);
    meta.Width = width;
    meta.Height = height;
    return {};
}

}  // namespace zorbel
