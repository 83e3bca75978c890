/*
 * Checks the binary record that holds a creature's text stats and its picture, in both directions.
 * CreatureToBytes writes a count of strings, then keys and values in turn, then the picture's
 * length and bytes. ReadCreatureRecord takes that apart again, and BytesToCreatureSynchronous goes
 * on to decode the picture into a sprite. Most tests feed the writer through StatsOf, while
 * RawRecord builds records by hand so that the reader also meets layouts the writer does not
 * produce. Refusals come back as results, and where the reason matters a fragment of the message
 * is matched.
 */
#include "core/CreatureRecord.h"

#include "content/WebPTextureLoader.h"
#include "core/AnimalImageStatsPair.h"
#include "engine/graphics/Sprite.h"
#include "tests/content/PictureFixtures.h"
#include "tests/support/PeakMemory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorbel {
namespace {

using Bytes = std::vector<uint8_t>;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Sets the entries in the order given, which matters because the tests compare entries() as an
// ordered list.
CreatureStats StatsOf(const Entries& entries) {
    CreatureStats stats;
    for (const auto& [key, value] : entries) stats.Set(key, value);
    return stats;
}

// A record written field by field, for layouts the writer never makes.
Bytes RawRecord(int16_t count, const std::vector<std::string>& strings, int32_t picture_length, const Bytes& picture) {
    Packet packet;
    // The count is written as given, not taken from strings.size(), so that a case can make the
    // two disagree, such as -3 with no strings at all.
    packet.PutShort(count);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // Bytes cannot do.
    for (const std::string& text : strings) EXPECT_TRUE(packet.PutString(text).ok());
    // Also independent of the real size, so that a length of 0x7FFFFFFF can stand before two
    // bytes.
    packet.PutLong(picture_length);
    packet.PutBytes(picture);
    return packet.ToByteArray();
}

TEST(CreatureRecord, EncodesTheReferenceLayoutExactly) {
    // The count is of strings, not of pairs, so two entries give 4. A string's length is in bytes
    // of UTF-16, low byte first: "Name" has 4 characters and so 0x08, 0x00. The picture's length
    // takes four bytes where the others take two.
    const Bytes expected = {
        0x04, 0x00,                                                        // four strings
        0x08, 0x00, 'N', 0, 'a', 0, 'm', 0, 'e', 0,                        // "Name"
        0x0C, 0x00, 'Z', 0, 'o', 0, 'r', 0, 'b', 0, 'e', 0, 'l', 0,        // "Zorbel"
        0x0A, 0x00, 'S', 0, 't', 0, 'a', 0, 'r', 0, 's', 0,                // "Stars"
        0x02, 0x00, 0x35, 0x00,                                            // "5"
        0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC,                          // the picture
    };
    auto bytes = CreatureToBytes(Bytes{0xAA, 0xBB, 0xCC}, StatsOf({{"Name", "Zorbel"}, {"Stars", "5"}}));
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    EXPECT_EQ(*bytes, expected);
}

TEST(CreatureRecord, RoundTripsKeysValuesAndOrder) {
    // The maps hold what a text conversion could easily alter: mixed line endings, padding, keys
    // out of alphabetical order, and characters beyond ASCII. The four-byte UTF-8 sequences become
    // two UTF-16 units each, so their length in the record is 4 bytes and not 2.
    const Entries maps[] = {
        {},
        {{"Name", "Blorp"}, {"Stars", "5"}, {"level", "1"}},
        {{"Facts", "line one\nline two\r\nthree\rfour"}, {"Move0", "Name=Bite\n\tDescription=chomp\n"}},
        {{"Name", "Drag\xC3\xB3n \xE2\x80\x94 \xE0\xA4\xA8\xE0\xA4\xBE\xE0\xA4\xAE"}, {"\xF0\x9F\x90\x89", "\xF0\x9F\x94\xA5x"}},
        {{"zeta", "1"}, {"alpha", "2"}, {"CR", "\r"}, {"padded", "  spaced  "}},
        // Long ASCII runs broken by other characters at odd places.
        {{std::string(37, 'k') + "\xC3\xA9", std::string(21, 'a') + "\xE2\x82\xAC" + std::string(40, 'b') +
                                                 "\xF0\x9F\x90\x89" + std::string(9, 'c')}},
    };
    Bytes picture = {1, 2, 3, 4, 5};
    for (const Entries& entries : maps) {
        auto bytes = CreatureToBytes(picture, StatsOf(entries));
        ASSERT_TRUE(bytes.ok()) << bytes.error().message;
        auto record = ReadCreatureRecord(*bytes);
        ASSERT_TRUE(record.ok()) << record.error().message;
        // Comparing the lists also checks the order: "zeta" must still come before "alpha".
        EXPECT_EQ(record->stats.entries(), entries);
        EXPECT_EQ(record->picture, picture);
    }
}

TEST(CreatureRecord, BlankValuesReadBackEmptyAndBlankKeysAreNotWritten) {
    // Whitespace alone counts as blank, for keys and for values. An entry with a blank key is left
    // out whole, but a blank value keeps its key and reads back as "". Padding around real text is
    // not touched, as "  spaced  " in the round trip shows.
    CreatureStats stats = StatsOf({{"Name", "A"}, {"  ", "lost"}, {"", "also lost"}, {"Facts", " \t\n "}, {"Stars", "5"}});
    auto bytes = CreatureToBytes({{0x89}}, stats);
    ASSERT_TRUE(bytes.ok());
    // The low byte of the string count: five entries less two with blank keys leaves three, and
    // each takes a key and a value.
    EXPECT_EQ((*bytes)[0], 6);  // three entries
    auto record = ReadCreatureRecord(*bytes);
    ASSERT_TRUE(record.ok()) << record.error().message;
    EXPECT_EQ(record->stats.entries(), (Entries{{"Name", "A"}, {"Facts", ""}, {"Stars", "5"}}));
}

TEST(CreatureRecord, WriterRefusesWhatCannotReadBack) {
    Bytes picture = {1};
    // 16384 characters take 32768 bytes in UTF-16, one more than a signed 16-bit length can hold
    // (32767). The longest string that fits has 16383 characters, and the same bound holds for
    // keys.
    EXPECT_FALSE(CreatureToBytes(picture, StatsOf({{"Facts", std::string(16384, 'x')}})).ok());
    EXPECT_FALSE(CreatureToBytes(picture, StatsOf({{std::string(16384, 'x'), "v"}})).ok());
    CreatureStats many;
    // Here each string is short but the count overflows: 16384 entries are 32768 strings, again
    // one past the signed 16-bit range. The message has to name the largest number of entries
    // allowed, 16383.
    for (int i = 0; i < 16384; ++i) many.Set("k" + std::to_string(i), "v");
    auto refused = CreatureToBytes(picture, many);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("16383"), std::string::npos);
}

TEST(CreatureRecord, ReadsOddLayouts) {
    struct Case {
        const char* name;
        Bytes bytes;
        Entries expected;
    };
    const Bytes pic = {7, 8};
    // An empty string in a key's place is skipped alone, not together with the string after it.
    // With "", Name, A, Stars, 5 the reader steps over one string and then pairs Name with A and
    // Stars with 5; skipping two would pair A with Stars.
    const Case cases[] = {
        {"no strings: the picture length follows the count", RawRecord(0, {}, 2, pic), {}},
        {"odd count drops the last key", RawRecord(3, {"Name", "A", "Stars"}, 2, pic), {{"Name", "A"}}},
        {"empty string in a key's place is passed over", RawRecord(5, {"", "Name", "A", "Stars", "5"}, 2, pic),
         {{"Name", "A"}, {"Stars", "5"}}},
        {"empty value is kept", RawRecord(4, {"Name", "", "Stars", "5"}, 2, pic), {{"Name", ""}, {"Stars", "5"}}},
        {"bytes after the picture are ignored", [&] {
             // The picture's length decides where it ends, not the end of the data.
             Bytes b = RawRecord(2, {"Name", "A"}, 2, pic);
             b.push_back(0xEE);
             return b;
         }(),
         {{"Name", "A"}}},
    };
    for (const Case& c : cases) {
        auto record = ReadCreatureRecord(c.bytes);
        ASSERT_TRUE(record.ok()) << c.name << ": " << record.error().message;
        EXPECT_EQ(record->stats.entries(), c.expected) << c.name;
        // A right picture also proves that the reader consumed every string, even a key it
        // dropped; otherwise it would take the length from the wrong place.
        EXPECT_EQ(record->picture, pic) << c.name;
    }
}

TEST(CreatureRecord, RefusesBrokenRecords) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    Bytes good = RawRecord(2, {"Name", "A"}, 4, {1, 2, 3, 4});
    // A length of 0x7FFFFFFF with two bytes behind it must end in the same refusal as a picture
    // lacking one byte. A repeated key is refused outright, so neither "A" nor "B" silently wins.
    const Case cases[] = {
        {"duplicate key", RawRecord(4, {"Name", "A", "Name", "B"}, 1, {9}), "twice"},
        {"negative picture length", RawRecord(2, {"Name", "A"}, -1, {}), "negative"},
        {"negative entry count", RawRecord(-3, {}, 2, {7, 8}), "negative entry count"},
        {"picture cut short", Bytes(good.begin(), good.end() - 1), "cut short"},
        {"huge picture length", RawRecord(0, {}, 0x7FFFFFFF, {1, 2}), "cut short"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto record = ReadCreatureRecord(c.bytes, [&](std::string_view line) { log.emplace_back(line); });
        ASSERT_FALSE(record.ok()) << c.name;
        EXPECT_NE(record.error().message.find(c.reason), std::string::npos) << c.name << ": " << record.error().message;
    }
}

TEST(CreatureRecord, RecordCutInsideItsStringsReadsOnWithAnEmptyPicture) {
    Bytes good = RawRecord(4, {"Name", "Abcdef", "Stars", "5"}, 1, {9});
    // The count takes 2 bytes, "Name" 2 + 8 and the length of "Abcdef" 2, which makes 14. The cut
    // at 20 therefore leaves 6 of the 12 text bytes, "Abc".
    Bytes cut(good.begin(), good.begin() + 20);  // inside "Abcdef"
    std::vector<std::string> log;
    auto record = ReadCreatureRecord(cut, [&](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(record.ok()) << record.error().message;
    // Unlike a cut within the picture, which is refused, a cut within the strings still gives a
    // record.
    EXPECT_TRUE(record->picture.empty());
    // "Stars", "5" and the picture's length are gone too, yet the damage is logged once and not
    // for each failed read.
    EXPECT_EQ(log.size(), 1u);
}

TEST(CreatureRecord, DecodesWebPAndPngPicturesIntoCreatures) {
    struct Case {
        const char* name;
        Bytes picture;
    };
    const Case cases[] = {{"WebP", fixtures::StripedWebP(2, 3)}, {"PNG", fixtures::StripedPng(2, 3)}};
    // Four bytes a pixel and two pixels a row make 8 bytes a row, so top_down[2 * 8] is the red of
    // the third and last row's first pixel.
    const Bytes top_down = fixtures::StripedRgba(2, 3);
    CreatureStats stats = StatsOf({{"Name", "Blorp"}, {"Stars", "5"}});
    for (const Case& c : cases) {
        auto creature = BytesToCreatureSynchronous(CreatureToBytes(c.picture, stats).value(), 42);
        ASSERT_TRUE(creature.ok()) << c.name << ": " << creature.error().message;
        EXPECT_EQ(creature->stats, stats) << c.name;
        // The creature keeps the encoded file as it came, not the decoded pixels.
        EXPECT_EQ(creature->mini_image_bytes, c.picture) << c.name;
        EXPECT_EQ(creature->save_id, 42) << c.name;
        ASSERT_NE(creature->image_sprite, nullptr) << c.name;
        EXPECT_EQ(creature->image_sprite->rect(), (engine::Rect{0, 0, 2, 3})) << c.name;
        const engine::Texture2D& texture = *creature->image_sprite->texture();
        EXPECT_TRUE(texture.is_readable()) << c.name;
        // Textures keep their bottom row first: the file's last row.
        EXPECT_EQ(texture.GetPixel32(0, 0).r, top_down[2 * 8]) << c.name;
        EXPECT_EQ(texture.GetPixel32(0, 2).r, top_down[0]) << c.name;
    }
}

TEST(CreatureRecord, PicturesThatDoNotDecodeYieldNoCreature) {
    const Bytes png = fixtures::StripedPng(4, 4);
    const Bytes webp = fixtures::StripedWebP(4, 4);
    Bytes bad_crc = png;
    // The PNG signature takes 8 bytes, and the header chunk's length, type and 13 data bytes end
    // at offset 28. Offset 30 thus lies in the chunk's checksum, so the size fields stay intact
    // and only the check fails.
    bad_crc[30] ^= 0xFF;  // inside the header chunk
    struct Case {
        const char* name;
        Bytes picture;
        const char* reason;
    };
    // The two signature cuts stop one byte short: PNG needs 8 bytes, and WebP needs 12 to reach
    // the end of its "WEBP" mark. The later cuts keep the signature, so the format is recognised
    // and its own decoder has to report the damage.
    const Case cases[] = {
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0}, "neither PNG nor WebP"},
        {"empty picture", {}, "neither PNG nor WebP"},
        {"PNG signature cut", Bytes(png.begin(), png.begin() + 7), "neither PNG nor WebP"},
        {"WebP signature cut", Bytes(webp.begin(), webp.begin() + 11), "neither PNG nor WebP"},
        {"PNG cut after its header", Bytes(png.begin(), png.begin() + 40), "PNG"},
        {"PNG with a damaged chunk", bad_crc, "PNG"},
        {"WebP cut short", Bytes(webp.begin(), webp.begin() + 20), "libwebp failed to decode image"},
    };
    for (const Case& c : cases) {
        auto creature = BytesToCreatureSynchronous(CreatureToBytes(c.picture, StatsOf({{"Name", "A"}})).value(), 1);
        ASSERT_FALSE(creature.ok()) << c.name;
        EXPECT_NE(creature.error().message.find(c.reason), std::string::npos) << c.name << ": " << creature.error().message;
    }

    // Cut inside its strings, a record reads on to an empty picture and fails there.
    Bytes cut = CreatureToBytes(png, StatsOf({{"Name", "Abcdef"}})).value();
    // Twelve bytes hold just the count (2) and "Name" with its length (2 + 8), so the value is
    // missing altogether.
    cut.resize(12);
    EXPECT_FALSE(BytesToCreatureSynchronous(cut, 1).ok());
}

// Tiny pictures that claim huge sizes, as a careless host, a damaged save or a
// peer may hand over: refused from the header, with memory near what a valid
// small picture of the largest size takes (4 MiB of pixels).
TEST(CreatureRecord, PicturesClaimingMoreThanASmallPictureAreRefusedInBoundedMemory) {
    constexpr int limit = WebPTextureLoader::kMaxCreaturePictureSide;
    struct Case {
        const char* name;
        Bytes picture;
        const char* reason;
    };
    // The limit applies to each side and not to the area: 1025 x 1 is refused though it has few
    // pixels. The limit itself is allowed, so pictures of exactly that size pass the size check
    // and fail later, on their data.
    const Case cases[] = {
        {"lossless WebP of 8192 x 8192 in 2.6 KB", fixtures::LosslessWebPClaiming(8192, 8192),
         "8192 x 8192 is larger than the 1024 pixels"},
        {"PNG header of 8192 x 8192, data cut short", fixtures::PngClaiming(8192, 8192),
         "8192 x 8192 is larger than the 1024 pixels"},
        {"PNG one pixel over the side", fixtures::PngClaiming(limit + 1, 1), "larger than the 1024 pixels"},
        {"PNG at the limit, data cut short", fixtures::PngClaiming(limit, limit), "damaged picture data"},
        {"WebP at the limit, data missing", fixtures::LosslessWebPClaiming(limit, limit), "libwebp failed"},
        {"PNG whose eXIf chunk claims 256 MB", fixtures::PngWithChunkClaiming("eXIf", 0x10000000), "PNG: "},
        {"PNG whose text chunk claims 256 MB", fixtures::PngWithChunkClaiming("zTXt", 0x10000000), "PNG: "},
    };
    for (const Case& c : cases) {
        // Built before the measurement, so that the growth covers reading alone.
        const Bytes record = CreatureToBytes(c.picture, StatsOf({{"Name", "A"}})).value();
        // The optional lets the result be made inside the measured lambda and checked after it.
        std::optional<engine::Result<AnimalImageStatsPair>> creature;
        const auto growth = testing::PeakMemoryGrowth([&] { creature = BytesToCreatureSynchronous(record, 1); });
        ASSERT_FALSE(creature->ok()) << c.name;
        EXPECT_NE(creature->error().message.find(c.reason), std::string::npos) << c.name << ": "
                                                                                << creature->error().message;
        // The growth may be unavailable; then only the refusal is checked.
        if (growth) {
            // Well above the 4 MiB of a valid picture, and far below the 256 MiB that 8192 x 8192
            // pixels of 4 bytes would take.
            EXPECT_LT(*growth, 24 * testing::kMiB) << c.name;
        }
    }
}

}  // namespace
}  // namespace zorbel
