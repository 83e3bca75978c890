/*
 * Pins down the byte format of Packet and its behaviour on bad input. Values are written with the
 * Put methods and the bytes from ToByteArray handed to a second Packet for reading, or the reader
 * gets bytes made by hand. A string carries a 16-bit length, counted in bytes, before its UTF-16
 * code units. Writing a string reports trouble through the returned status, reading through a flag
 * that stays set.
 */
#include "content/Packet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(Packet, WritesLittleEndianIntegers) {
    Packet packet;
    packet.PutByte(0xAB);
    packet.PutShort(int16_t{-2});
    packet.PutLong(0x12345678);
    packet.PutLong(-1);
    EXPECT_EQ(packet.ToByteArray(), (Bytes{0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));

    Packet reader(packet.ToByteArray());
    EXPECT_EQ(reader.GetByte(), 0xAB);
    EXPECT_EQ(reader.GetShort(), -2);
    EXPECT_EQ(reader.GetLong(), 0x12345678);
    EXPECT_EQ(reader.GetLong(), -1);
    EXPECT_FALSE(reader.IsUnreadable());
}

TEST(Packet, ShortFromFloatTruncatesTowardZero) {
    struct Case {
        float in;
        int16_t out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 70000 fits a 32-bit integer and keeps its low 16 bits, 70000 - 65536 = 4464. 3e9 does not
    // fit and gives 0, like the infinities and NaN, where its low bits alone would give 24064.
    for (Case c : {Case{1.9f, 1}, {-1.9f, -1}, {32767.0f, 32767}, {70000.0f, 4464}, {inf, 0}, {-inf, 0},
                   {std::nanf(""), 0}, {3e9f, 0}}) {
        Packet packet;
        packet.PutShort(c.in);
        Packet reader(packet.ToByteArray());
        EXPECT_EQ(reader.GetShort(), c.out) << c.in;
    }
}

TEST(Packet, StringsRoundTripAsUtf16) {
    for (std::string text : {"Name", "caf\xC3\xA9", "\xF0\x9F\x90\x89 dragon", "a\r", "\r", " x ", "tab\tand\nline"}) {
        Packet packet;
        ASSERT_TRUE(packet.PutString(text).ok());
        Packet reader(packet.ToByteArray());
        EXPECT_EQ(reader.GetString(), text);
        // Nothing left over means that the length field matched what was written, also for the
        // character that takes two code units.
        EXPECT_EQ(reader.BytesLeft(), 0u);
    }
}

TEST(Packet, BlankStringsAreWrittenEmpty) {
    for (std::string blank : {"", " ", "\t\n  \t", "\n"}) {
        Packet packet;
        ASSERT_TRUE(packet.PutString(blank).ok());
        // Only a length of 0 is written, so the blanks are lost on reading back.
        EXPECT_EQ(packet.ToByteArray(), (Bytes{0, 0})) << '"' << blank << '"';
    }
    EXPECT_FALSE(Packet::StringNullOrWhitespace("\r"));
    EXPECT_FALSE(Packet::StringNullOrWhitespace("\xC2\xA0"));
}

TEST(Packet, RefusesStringsItsLengthFieldCannotHold) {
    Packet packet;
    ASSERT_TRUE(packet.PutString(std::string(Packet::kMaxStringUnits, 'a')).ok());
    size_t written = packet.ToByteArray().size();
    // The length field is a signed 16-bit count of bytes: 16383 units take 32766, just within
    // 32767, and one more would make 32768.
    EXPECT_EQ(written, 2 + 2 * Packet::kMaxStringUnits);

    engine::Status too_long = packet.PutString(std::string(Packet::kMaxStringUnits + 1, 'a'));
    ASSERT_FALSE(too_long.ok());
    EXPECT_NE(too_long.error().message.find("16383"), std::string::npos);
    // A character outside the basic plane takes two code units.
    EXPECT_FALSE(packet.PutString(std::string(Packet::kMaxStringUnits - 1, 'a') + "\xF0\x9F\x90\x89").ok());
    EXPECT_FALSE(packet.PutString("\xFF").ok());
    // The refusals wrote nothing, not even a length, so the string packed before them can still be
    // read.
    EXPECT_EQ(packet.ToByteArray().size(), written);

    Packet reader(packet.ToByteArray());
    EXPECT_EQ(reader.GetString(), std::string(Packet::kMaxStringUnits, 'a'));
}

TEST(Packet, DecodesBrokenUtf16Leniently) {
    // "A", an unpaired high surrogate, then an odd trailing byte.
    Bytes bytes = {5, 0, 'A', 0, 0x3D, 0xD8, 'B'};
    Packet reader(bytes);
    EXPECT_EQ(reader.GetString(), "A\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_FALSE(reader.IsUnreadable());
}

TEST(Packet, FirstFailedReadIsLoggedOnceAndLaterReadsGiveNothing) {
    struct Case {
        const char* name;
        Bytes bytes;
        int expected_iterator;  // where the failed read left the position
    };
    // The position shows how far the read got: a length of -2 is consumed before it is refused,
    // and a string claiming 6 bytes with 3 left moves to the end, 2 + 3 = 5.
    const Case cases[] = {
        {"no bytes", {}, 0},
        {"a short cut in half", {7}, 0},
        {"negative string length", {0xFE, 0xFF, 'a', 0}, 2},
        {"string past the end", {6, 0, 'a', 0, 'b'}, 5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Packet reader(c.bytes, [&](std::string_view line) { log.emplace_back(line); });
        EXPECT_EQ(reader.GetString(), "") << c.name;
        EXPECT_TRUE(reader.IsUnreadable()) << c.name;
        EXPECT_EQ(reader.ReadIterator(), c.expected_iterator) << c.name;
        // In the row with the negative length two bytes remain that would read as 97, but after a
        // failed read the later ones return zero values and leave the position alone.
        EXPECT_EQ(reader.GetShort(), 0) << c.name;
        EXPECT_EQ(reader.GetLong(), 0) << c.name;
        EXPECT_EQ(reader.GetByte(), 0) << c.name;
        EXPECT_EQ(reader.GetString(), "") << c.name;
        EXPECT_EQ(reader.ReadIterator(), c.expected_iterator) << c.name;
        EXPECT_EQ(log.size(), 1u) << c.name;
    }
}

TEST(Packet, ByteArraysAreReadWholeOrNotAtAll) {
    Bytes bytes = {1, 2, 3};
    Packet reader(bytes);
    EXPECT_EQ(reader.GetBytes(2), (Bytes{1, 2}));
    // One byte is left, so the read gives nothing rather than {3}, and the position stays at 2,
    // whereas a string past the end moves it to the end.
    EXPECT_EQ(reader.GetBytes(2), Bytes{});
    EXPECT_TRUE(reader.IsUnreadable());
    EXPECT_EQ(reader.ReadIterator(), 2);
}

}  // namespace
}  // namespace zorbel
