/*
 * Pins down the byte format of PacketCollection in both directions. An entry is a key, a one-byte
 * tag and a value, and texts carry a four-byte length, lowest byte first. The helpers write the
 * expected bytes by hand, without the encoder, so a mistake made alike in encoding and decoding
 * still shows. The decode table then feeds in damaged or unusual bytes and checks both the error
 * and the entries that remain.
 */
#include "multiplayer/PacketCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

// Takes ints so that characters and values such as 0xFE can share a list; each is cut to its low
// byte.
ByteArray Bytes(std::initializer_list<int> values) {
    ByteArray bytes;
    for (int value : values) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// The two must be different arrays: inserting a vector's own range into itself is undefined.
void Append(ByteArray& bytes, const ByteArray& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// Writes the length into the first of its four bytes only, so the text must stay under 256 bytes;
// one of 300 would be announced as 44.
void AppendText(ByteArray& bytes, std::string_view text) {
    Append(bytes, Bytes({static_cast<int>(text.size()), 0, 0, 0}));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

TEST(PacketCollection, HeartbeatEncodesToItsTwentyTwoBytes) {
    PacketCollection heartbeat;
    heartbeat.AddString("type", "Heartbeat");
    // Key length 4, "type", tag 2 for a string, value length 9: 4 + 4 + 1 + 4 bytes, and the 9 of
    // the text make 22.
    ByteArray expected = Bytes({4, 0, 0, 0, 't', 'y', 'p', 'e', 2, 9, 0, 0, 0});
    for (char c : std::string("Heartbeat")) expected.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(heartbeat.ConvertForOutgoing(), expected);
    EXPECT_EQ(expected.size(), 22u);
}

TEST(PacketCollection, EveryKindHasItsExactLayoutAndRoundTrips) {
    StringDict stats;
    stats.Set("zeta", "1");
    stats.Set("alpha", "2");  // insertion order, not key order
    PacketCollection body;
    body.AddBool("b", true);
    body.AddInt("i", -2);
    body.AddString("s", "é");  // two UTF-8 bytes: the length counts bytes
    body.AddByteArray("y", Bytes({0, 255}));
    // The empty second element checks that a text of no bytes still writes its length.
    body.collection.Set("a", std::vector<std::string>{"x", ""});
    body.AddStringDict("d", stats);

    ByteArray expected;
    AppendText(expected, "b"), Append(expected, Bytes({0, 1}));
    // -2 is 0xFFFFFFFE in two's complement, and its lowest byte, 0xFE, goes first.
    AppendText(expected, "i"), Append(expected, Bytes({1, 0xFE, 0xFF, 0xFF, 0xFF}));
    AppendText(expected, "s"), expected.push_back(2), AppendText(expected, "é");
    AppendText(expected, "y"), Append(expected, Bytes({3, 2, 0, 0, 0, 0, 255}));
    AppendText(expected, "a"), Append(expected, Bytes({4, 2, 0, 0, 0})), AppendText(expected, "x"), AppendText(expected, "");
    AppendText(expected, "d"), Append(expected, Bytes({5, 2, 0, 0, 0}));
    AppendText(expected, "zeta"), AppendText(expected, "1"), AppendText(expected, "alpha"), AppendText(expected, "2");
    ASSERT_EQ(body.ConvertForOutgoing(), expected);

    PacketCollection decoded;
    ASSERT_TRUE(decoded.ConstructFromIncoming(expected).ok());
    EXPECT_EQ(decoded, body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : decoded.collection) keys.push_back(key);
    // The order of the entries survives the round trip, as it must for a decoded body to encode to
    // the same bytes again.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "i", "s", "y", "a", "d"}));
    EXPECT_EQ(decoded.GetStringDict("d").begin()->first, "zeta");
}

TEST(PacketCollection, ReplacingAKeyKeepsItsFirstPosition) {
    PacketCollection body;
    body.AddInt("a", 1);
    body.AddBool("b", true);
    body.AddInt("a", 2);
    ByteArray expected;
    AppendText(expected, "a"), Append(expected, Bytes({1, 2, 0, 0, 0}));
    AppendText(expected, "b"), Append(expected, Bytes({0, 1}));
    EXPECT_EQ(body.ConvertForOutgoing(), expected);

    PacketCollection empty;
    EXPECT_TRUE(empty.ConvertForOutgoing().empty());
    // No bytes at all is a valid body with no entries, not an error.
    ASSERT_TRUE(empty.ConstructFromIncoming({}).ok());
    EXPECT_TRUE(empty.collection.empty());
}

// A getter does not convert between kinds: GetInt on the bool "flag" gives -1, not 1. A stored -1
// therefore looks the same as a missing key.
TEST(PacketCollection, GettersGiveTheirDefaultForMissingKeysAndOtherKinds) {
    PacketCollection body;
    body.AddBool("flag", true);
    body.AddInt("one", 1);
    body.AddString("text", "hi");
    EXPECT_EQ(body.GetInt("missing"), -1);
    EXPECT_EQ(body.GetInt("flag"), -1);
    EXPECT_FALSE(body.GetBool("one"));
    EXPECT_EQ(body.GetString("one"), "");
    EXPECT_TRUE(body.GetByteArray("text").empty());
    EXPECT_TRUE(body.GetStringDict("text").empty());
    EXPECT_TRUE(body.GetBool("flag"));
    EXPECT_EQ(body.GetInt("one"), 1);
    EXPECT_EQ(body.GetString("text"), "hi");
}

// keys_kept is checked for failing cases too: it lists what was decoded before the fault.
struct DecodeCase {
    const char* name;
    ByteArray bytes;
    const char* error;  // null: decodes
    std::vector<std::string> keys_kept;
};

class PacketCollectionDecode : public testing::TestWithParam<DecodeCase> {};

// Passing no bytes for the tag and value gives an entry that breaks off right after its key.
ByteArray Entry(std::string_view key, const ByteArray& tag_and_value) {
    ByteArray bytes;
    AppendText(bytes, key);
    Append(bytes, tag_and_value);
    return bytes;
}

ByteArray Join(std::initializer_list<ByteArray> parts) {
    ByteArray bytes;
    for (const auto& part : parts) Append(bytes, part);
    return bytes;
}

// A text longer than the bytes left is cut short, not refused, but whatever should follow it is
// then missing. In TextLongerThanTheBytesThenMoreFields the dictionary's key claims 9 bytes and
// takes the one there is, "k"; the length of its value finds nothing, so the decode ends with
// "ends inside". Four bytes of 0xFF read as -1, hence the negative lengths and counts.
const DecodeCase decode_cases[] = {
    {"UnknownTagKeepsTheEntriesBefore", Join({Entry("first", Bytes({1, 7, 0, 0, 0})), Entry("second", Bytes({6}))}),
     "Unknown type indicator", {"first"}},
    {"EndsAfterAKey", Join({Entry("first", Bytes({0, 1})), Entry("k", {})}), "ends inside", {"first"}},
    {"EndsInsideAnInteger", Entry("i", Bytes({1, 7, 0})), "ends inside", {}},
    {"EndsInsideAKeyLength", Bytes({4, 0}), "ends inside", {}},
    {"NegativeLength", Entry("s", Bytes({2, 0xFF, 0xFF, 0xFF, 0xFF})), "Negative length", {}},
    {"NegativeStringArrayCount", Entry("a", Bytes({4, 0xFF, 0xFF, 0xFF, 0xFF})), "Negative count", {}},
    {"NegativeStringDictCount", Entry("d", Bytes({5, 0xFF, 0xFF, 0xFF, 0xFF})), "Negative count", {}},
    {"TextLongerThanTheBytesTakesTheRest", Entry("s", Bytes({2, 10, 0, 0, 0, 'a', 'b', 'c', 'd'})), nullptr, {"s"}},
    {"TextLongerThanTheBytesThenMoreFields", Entry("d", Bytes({5, 1, 0, 0, 0, 9, 0, 0, 0, 'k'})), "ends inside", {}},
    {"RepeatedKeyTakesTheLaterValue", Join({Entry("k", Bytes({1, 1, 0, 0, 0})), Entry("j", Bytes({0, 0})),
                                           Entry("k", Bytes({1, 2, 0, 0, 0}))}),
     nullptr, {"k", "j"}},
};

TEST_P(PacketCollectionDecode, FailsOrDecodesAsTheFormatSays) {
    const DecodeCase& c = GetParam();
    PacketCollection body;
    // An entry from before the decode must be gone afterwards, whether the decode succeeds or
    // fails.
    body.AddString("stale", "replaced by the decode");
    engine::Status status = body.ConstructFromIncoming(c.bytes);
    if (c.error) {
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().message.find(c.error), std::string::npos) << status.error().message;
    } else {
        // googletest evaluates the streamed text only when the check fails, so error() is not
        // asked of a good status.
        EXPECT_TRUE(status.ok()) << status.error().message;
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.collection) keys.push_back(key);
    EXPECT_EQ(keys, c.keys_kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacketCollectionDecode, testing::ValuesIn(decode_cases),
                         [](const testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

TEST(PacketCollection, LenientValuesDecodeAsThePeerMeantThem) {
    PacketCollection body;
    ASSERT_TRUE(body.ConstructFromIncoming(Entry("s", Bytes({2, 10, 0, 0, 0, 'a', 'b', 'c', 'd'}))).ok());
    EXPECT_EQ(body.GetString("s"), "abcd");
    // Decodes into the same body again, which replaces "s". The byte 7 counts as true, and the
    // second "k" wins. In "bad", 0xC3 opens a two-byte sequence that "x" cannot continue, so 0xC3
    // alone is replaced and "x" is kept.
    ASSERT_TRUE(body.ConstructFromIncoming(Join({Entry("b", Bytes({0, 7})), Entry("k", Bytes({1, 1, 0, 0, 0})),
                                                 Entry("k", Bytes({1, 2, 0, 0, 0})),
                                                 Entry("bad", Bytes({2, 2, 0, 0, 0, 0xC3, 'x'}))}))
                    .ok());
    EXPECT_TRUE(body.GetBool("b"));
    EXPECT_EQ(body.GetInt("k"), 2);
    EXPECT_EQ(body.GetString("bad"), "\xEF\xBF\xBDx");  // U+FFFD in place of the broken sequence
}

}  // namespace
}  // namespace zorbel
