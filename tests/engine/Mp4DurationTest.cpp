/*
 * Builds small MP4 files in memory and checks the length that ReadMp4Duration finds in them, the
 * movie header's duration divided by its time scale. The helpers nest: Put writes numbers, Box
 * wraps a body in its size and type, and Join sets boxes side by side. A real file checks the
 * reader against bytes these helpers did not make.
 */
#include "engine/media/Mp4Duration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Big-endian, as MP4 stores its numbers: 600 in 4 bytes becomes 0, 0, 2, 88.
void Put(Bytes& out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The size counts its own 8 bytes of header, so a 16-byte body gives 24.
Bytes Box(const std::string& type, const Bytes& body) {
    Bytes out;
    Put(out, body.size() + 8, 4);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes MovieHeader(int version, uint32_t scale, uint64_t duration) {
    Bytes body;
    Put(body, static_cast<uint64_t>(version) << 24, 4);  // version and flags
    // Version 1 widens the two dates and the duration to 64 bits; the time scale stays at 4 bytes.
    const int width = version == 1 ? 8 : 4;
    Put(body, 0, width);  // creation
    Put(body, 0, width);  // modification
    Put(body, scale, 4);
    Put(body, duration, width);
    body.resize(body.size() + 80);  // rate, volume, matrix ... not read
    return Box("mvhd", body);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(Mp4Duration, ReadsARealFile) {
    std::ifstream file(std::string(ZORBEL_SOURCE_DIR) + "/assets/Engine/Blue.mp4", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    auto seconds = engine::ReadMp4Duration(bytes);
    ASSERT_TRUE(seconds) << seconds.error().message;
    EXPECT_DOUBLE_EQ(*seconds, 1.5);
}

TEST(Mp4Duration, WalksToTheMovieHeader) {
    Bytes big_mdat;  // an mdat whose size is in the 64-bit field
    // A size of 1 says that the real one follows the type in 8 bytes. It counts the longer header
    // as well: 16 + 5 = 21.
    Put(big_mdat, 1, 4);
    big_mdat.insert(big_mdat.end(), {'m', 'd', 'a', 't'});
    Put(big_mdat, 16 + 5, 8);
    big_mdat.resize(big_mdat.size() + 5);

    struct Case {
        const char* name;
        Bytes file;
        double seconds;
    };
    const Case cases[] = {
        {"version 0", Join({Box("ftyp", Bytes(8)), Box("moov", MovieHeader(0, 600, 4200))}), 7.0},
        {"version 1", Box("moov", MovieHeader(1, 1000, 6999)), 6.999},
        {"64-bit mdat first", Join({big_mdat, Box("moov", Join({Box("trak", {}), MovieHeader(0, 10, 15)}))}), 1.5},
    };
    for (const auto& c : cases) {
        auto seconds = engine::ReadMp4Duration(c.file);
        ASSERT_TRUE(seconds) << c.name << ": " << seconds.error().message;
        EXPECT_DOUBLE_EQ(*seconds, c.seconds) << c.name;
    }
}

TEST(Mp4Duration, DamagedFilesAreErrors) {
    Bytes whole = Box("moov", MovieHeader(0, 600, 4200));
    Bytes overlong = whole;
    // Byte 3 is the lowest byte of the size, which goes from 116 to 120.
    overlong[3] += 4;  // moov claims bytes past the end
    // A size of 3 cannot even cover the box's own header. A whole movie follows, so a reader that
    // skipped the bad box would find a length and fail this test.
    Bytes tiny_box = Join({Bytes{0, 0, 0, 3, 'f', 'r', 'e', 'e'}, whole});
    // The cut at 30 bytes leaves both box headers and 14 bytes of the body, ending inside the time
    // scale. A time scale of 0 would mean a division by zero.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"cut in the header", Bytes(whole.begin(), whole.begin() + 30)},
        {"size past the end", overlong},
        {"size below the header", tiny_box},
        {"no movie box", Box("free", Bytes(16))},
        {"time scale 0", Box("moov", MovieHeader(0, 0, 4200))},
    };
    for (const auto& [name, file] : cases) EXPECT_FALSE(engine::ReadMp4Duration(file)) << name;
}

}  // namespace
