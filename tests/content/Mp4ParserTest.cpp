/*
 * Checks what Mp4Parser::ReadMetadata makes of an MP4 file held in memory. The table rows are put
 * together box by box with the builders of Mp4Fixtures.h, and two files from a real encoder go
 * through the same call. Absent boxes are no error: the fields they would fill stay at zero or
 * without a value. Failure is expected where the data stops inside something being read, or where
 * sizes or nesting go out of range.
 */
#include "content/Mp4Parser.h"

#include "engine/io/Files.h"
#include "tests/content/Mp4Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using namespace mp4_fixtures;
using std::chrono::milliseconds;

TEST(Mp4Parser, ReadsDurationFrameSizeAndCodec) {
    struct Case {
        const char* name;
        Bytes file;
        milliseconds duration;
        int width, height;
        std::optional<std::string> codec;
    };
    const Bytes video = Track("hvc1", 544, 544);
    // The duration is the movie header's units over its time scale, rounded to the nearest
    // millisecond: 4200 / 600 is 7 s, and 70005 / 10000 is 7.0005 s, which gives 7001 ms. Frame
    // size and codec come from the sample entry, even for the "mp4a" track, whose 2 and 0 land in
    // width and height.
    const Case cases[] = {
        {"7 s at time scale 600", Cat({Ftyp(), Box("moov", Cat({Mvhd(0, 600, 4200), video}))}), milliseconds(7000), 544,
         544, "hvc1"},
        {"6.999 s", Box("moov", Mvhd(0, 1000, 6999)), milliseconds(6999), 0, 0, std::nullopt},
        {"0.44 ms over 7 s rounds to 7 s", Box("moov", Mvhd(0, 100000, 700044)), milliseconds(7000), 0, 0,
         std::nullopt},
        {"0.5 ms over rounds up", Box("moov", Mvhd(0, 10000, 70005)), milliseconds(7001), 0, 0, std::nullopt},
        {"version 1 header", Box("moov", Mvhd(1, 90000, 630000ull)), milliseconds(7000), 0, 0, std::nullopt},
        {"time scale 0 leaves no duration", Box("moov", Mvhd(0, 0, 4200)), milliseconds(0), 0, 0, std::nullopt},
        {"mdat before moov", Cat({Ftyp(), Box("mdat", Bytes(300, 0xAB)), Box("moov", Mvhd(0, 600, 4200))}),
         milliseconds(7000), 0, 0, std::nullopt},
        {"mdat with a 64-bit size", Cat({LargeBox("mdat", Bytes(40, 0)), Box("moov", Cat({Mvhd(0, 600, 4200), video}))}),
         milliseconds(7000), 544, 544, "hvc1"},
        {"the last track wins", Box("moov", Cat({video, Track("mp4a", 2, 0)})), milliseconds(0), 2, 0, "mp4a"},
        {"no boxes sought", Cat({Ftyp(), Box("free", {})}), milliseconds(0), 0, 0, std::nullopt},
        {"empty file", {}, milliseconds(0), 0, 0, std::nullopt},
        {"size 0 ends the container, the file goes on",
         Cat({Box("moov", Cat({Bytes{0, 0, 0, 0, 'u', 'd', 't', 'a'}, Mvhd(0, 1, 1)})), Box("moov", Mvhd(0, 600, 600))}),
         milliseconds(1000), 0, 0, std::nullopt},
        {"huge duration saturates", Box("moov", Mvhd(1, 1, ~0ull)), milliseconds(9200000000000000000), 0, 0,
         std::nullopt},
        {"non-ASCII codec bytes", Box("moov", Track("hv\xC3\xA9", 1, 1)), milliseconds(0), 1, 1, "hv??"},
    };
    for (const Case& c : cases) {
        auto meta = Mp4Parser::ReadMetadata(c.file);
        ASSERT_TRUE(meta.ok()) << c.name << ": " << meta.error().message;
        EXPECT_EQ(meta->Duration, c.duration) << c.name;
        EXPECT_EQ(meta->Width, c.width) << c.name;
        EXPECT_EQ(meta->Height, c.height) << c.name;
        EXPECT_EQ(meta->Codec, c.codec) << c.name;
    }
}

TEST(Mp4Parser, FailsOnTruncatedAndHostileFiles) {
    const Bytes good = Cat({Ftyp(), Box("moov", Cat({Mvhd(0, 600, 4200), Track("hvc1", 544, 544)}))});
    Bytes nested = Mvhd(0, 600, 4200);
    // Each turn adds one 8-byte header, so the file is only 80108 bytes, yet a parser that
    // recursed once per level without a limit could run out of stack.
    for (int i = 0; i < 10000; ++i) nested = Box("moov", nested);
    // The mdat box starts at 16, after ftyp, and claims 2^64 - 16 bytes: the sum wraps to exactly
    // 0, which would send the walk back to the first box again and again.
    Bytes wrapping = Cat({Ftyp(), Bytes{0, 0, 0, 1, 'm', 'd', 'a', 't', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}});
    // Here the end, 16 + 0x7FFFFFFFFFFFFF00, still fits a signed 64-bit position.
    Bytes past_the_end = Cat({Ftyp(), Bytes{0, 0, 0, 1, 'm', 'd', 'a', 't', 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}});
    Bytes wrapping_container = {0, 0, 0, 1, 'm', 'o', 'o', 'v', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF8};

    struct Case {
        const char* name;
        Bytes file;
    };
    // The first cut keeps 58 bytes: 16 of ftyp, two headers of 8, and 26 of the movie header's
    // 100. The duration ends at byte 20 of those, so a file can fail even with that value present.
    // The second leaves 18 of the sample entry's 78 bytes, short of the frame size at 24.
    const Case cases[] = {
        {"cut inside the movie header", Bytes(good.begin(), good.begin() + 28 + 8 + 8 + 14)},
        {"cut inside the sample entry", Bytes(good.begin(), good.end() - 60)},
        {"cut inside a box header", Cat({Ftyp(), Box("moov", {}), Bytes{0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0}})},
        {"nested ten thousand deep", nested},
        {"64-bit size near the top of the range", wrapping_container},
        {"64-bit size that wraps the position", wrapping},
    };
    for (const Case& c : cases) EXPECT_FALSE(Mp4Parser::ReadMetadata(c.file).ok()) << c.name;

    // A box whose size runs past the end, within the range of positions, only ends the walk.
    EXPECT_TRUE(Mp4Parser::ReadMetadata(past_the_end).ok());
}

Bytes ReadFixture(const std::string& name) {
    auto bytes = engine::ReadAllBytes(std::string(ZORBEL_SOURCE_DIR) + "/tests/content/data/" + name);
    EXPECT_TRUE(bytes.ok()) << name;
    // The failure recorded above does not stop the test. Empty bytes parse as an empty file, with
    // zero fields and no codec, so the caller's own checks fail too instead of crashing.
    return bytes.ok() ? *bytes : Bytes{};
}

TEST(Mp4Parser, ReadsFilesFromARealEncoder) {
    auto video = Mp4Parser::ReadMetadata(ReadFixture("hvc1_64x48_2s.mp4"));
    ASSERT_TRUE(video.ok()) << video.error().message;
    EXPECT_EQ(video->Duration, milliseconds(2000));
    EXPECT_EQ(video->Width, 64);
    EXPECT_EQ(video->Height, 48);
    EXPECT_EQ(video->Codec, "hvc1");

    // The audio track comes after the video track, so its entry is the one reported.
    auto with_audio = Mp4Parser::ReadMetadata(ReadFixture("hvc1_with_audio.mp4"));
    ASSERT_TRUE(with_audio.ok()) << with_audio.error().message;
    EXPECT_EQ(with_audio->Codec, "mp4a");
}

}  // namespace
}  // namespace zorbel
