/*
 * Turns a collection of keyed, typed values into a flat run of bytes and back. Each entry is its
 * key, one type byte and its value; entries follow one another without a total count, so the end
 * of the bytes is the end of the body. The Write functions and the Read functions mirror each
 * other, and a change to one side needs the same change on the other and in every peer. While
 * reading, BodyReader holds the position, and the first error passes up through the callers and
 * ends the work.
 */
#include "multiplayer/PacketCollection.h"

#include <utf8.h>

#include <algorithm>
#include <optional>

namespace zorbel {
namespace {

// Low byte first on any machine: 258 becomes 02 01 00 00. Going through unsigned makes -1 four FF
// bytes.
void WriteInt32(ByteArray& buffer, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) buffer.push_back(static_cast<uint8_t>(bits >> shift));
}

// A view, not a copy: the text must outlive it.
std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The length counts bytes, not characters, and no terminator follows: "hi" is 02 00 00 00 and then
// its two bytes.
void WriteText(ByteArray& buffer, std::string_view text) { PacketCollection::WriteWithLength(buffer, AsBytes(text)); }

// The type byte is the variant's index, and the reader casts it to PacketValueType. The order of
// PacketValue's alternatives and the enum's numbers must therefore agree, and reordering them
// breaks the exchange with peers.
void WriteValue(ByteArray& buffer, const PacketValue& value) {
    buffer.push_back(static_cast<uint8_t>(value.index()));
    std::visit(
        [&buffer](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, bool>) {
                buffer.push_back(held ? 1 : 0);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                WriteInt32(buffer, held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                WriteText(buffer, held);
            } else if constexpr (std::is_same_v<T, ByteArray>) {
                PacketCollection::WriteWithLength(buffer, held);
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                WriteInt32(buffer, static_cast<int32_t>(held.size()));
                for (const auto& text : held) WriteText(buffer, text);
            } else {
                // Text maps are what is left for this branch. A new kind of value needs its own
                // branch above, or it lands here.
                WriteInt32(buffer, static_cast<int32_t>(held.size()));
                for (const auto& [key, text] : held) {
                    WriteText(buffer, key);
                    WriteText(buffer, text);
                }
            }
        },
        value);
}

// Reads the encoding front to back. A length that runs past the end is not an
// error by itself: the field takes what remains, and whatever is read next
// meets the end. Peers rely on that leniency, so it is kept.
class BodyReader {
public:
    explicit BodyReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return position_ >= bytes_.size(); }

    // The field name serves only the error message.
    engine::Result<uint8_t> ReadByte(const char* field) {
        if (AtEnd()) return EndedInside(field);
        return bytes_[position_++];
    }

    engine::Result<int32_t> ReadInt32(const char* field) {
        if (bytes_.size() - position_ < 4) return EndedInside(field);
        uint32_t bits = 0;
        // The cast comes before the shift: a byte of 0x80 or more, shifted by 24 as an int, would
        // run into the sign bit.
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[position_ + i]) << (8 * i);
        position_ += 4;
        return static_cast<int32_t>(bits);
    }

    // With a length of 10 and 3 bytes left, the result is those 3 bytes. It is a view into the
    // body, so a caller that keeps it must copy it.
    engine::Result<std::span<const uint8_t>> ReadWithLength() {
        ZORBEL_TRY_ASSIGN(auto length, ReadInt32("a length"));
        // Tested before the cast to size_t, which would turn -1 into a huge length that the
        // clipping below would accept.
        if (length < 0) return engine::Error{"Negative length in message body"};
        size_t taken = std::min(static_cast<size_t>(length), bytes_.size() - position_);
        auto field = bytes_.subspan(position_, taken);
        position_ += taken;
        return field;
    }

    // Malformed UTF-8 becomes U+FFFD instead of failing the body.
    engine::Result<std::string> ReadText() {
        ZORBEL_TRY_ASSIGN(auto field, ReadWithLength());
        std::string raw(field.begin(), field.end());
        if (utf8::is_valid(raw.begin(), raw.end())) return raw;
        // U+FFFD takes three bytes, so the repaired text can be longer than the field it came
        // from.
        std::string repaired;
        utf8::replace_invalid(raw.begin(), raw.end(), std::back_inserter(repaired));
        return repaired;
    }

private:
    static engine::Error EndedInside(const char* field) {
        return engine::Error{std::string("Message body ends inside ") + field};
    }

    // Not owned: the body must outlive the reader.
    std::span<const uint8_t> bytes_;
    // Stays at or below bytes_.size(), because each read checks or clips first; otherwise the
    // subtractions above would wrap round.
    size_t position_ = 0;
};

// No peer writes a negative count: one is refused for text lists and text maps
// alike, as a negative length is.
engine::Result<int32_t> ReadCount(BodyReader& reader) {
    ZORBEL_TRY_ASSIGN(auto count, reader.ReadInt32("a count"));
    if (count < 0) return engine::Error{"Negative count in message body"};
    return count;
}

engine::Result<std::vector<std::string>> ReadStringArray(BodyReader& reader) {
    ZORBEL_TRY_ASSIGN(auto count, ReadCount(reader));
    // No room is reserved for count, because that number comes from the peer and may be far larger
    // than the body can hold.
    std::vector<std::string> texts;
    // Every text costs at least four bytes, so a huge count ends at the end of
    // the bytes instead of running on.
    for (int32_t i = 0; i < count; ++i) {
        ZORBEL_TRY_ASSIGN(auto text, reader.ReadText());
        texts.push_back(std::move(text));
    }
    return texts;
}

engine::Result<StringDict> ReadStringDict(BodyReader& reader) {
    ZORBEL_TRY_ASSIGN(auto count, ReadCount(reader));
    StringDict dict;
    // A pair costs at least eight bytes, so a huge count ends at the end of the bytes here too.
    for (int32_t i = 0; i < count; ++i) {
        ZORBEL_TRY_ASSIGN(auto key, reader.ReadText());
        ZORBEL_TRY_ASSIGN(auto text, reader.ReadText());
        dict.Set(std::move(key), std::move(text));
    }
    return dict;
}

// Passes an error on unchanged and wraps a good value. T selects the variant's alternative, so
// each reader must return the exact type its tag stands for.
template <class T>
engine::Result<PacketValue> Widen(engine::Result<T> read) {
    ZORBEL_TRY(read);
    return PacketValue(std::move(*read));
}

engine::Result<PacketValue> ReadValue(BodyReader& reader, PacketValueType type) {
    switch (type) {
    case PacketValueType::Bool: {
        ZORBEL_TRY_ASSIGN(auto byte, reader.ReadByte("a boolean"));
        // Any byte but 0 reads as true, although WriteValue writes only 0 or 1.
        return PacketValue(byte != 0);
    }
    case PacketValueType::Int: return Widen(reader.ReadInt32("an integer"));
    case PacketValueType::String: return Widen(reader.ReadText());
    case PacketValueType::ByteArray: {
        ZORBEL_TRY_ASSIGN(auto field, reader.ReadWithLength());
        return PacketValue(ByteArray(field.begin(), field.end()));
    }
    case PacketValueType::StringArray: return Widen(ReadStringArray(reader));
    case PacketValueType::StringDict: return Widen(ReadStringDict(reader));
    }
    return engine::Error{"Unknown type indicator"};
}

}  // namespace

// The length is a signed 32-bit number on the wire, so a field must not exceed 2,147,483,647
// bytes.
void PacketCollection::WriteWithLength(ByteArray& buffer, std::span<const uint8_t> bytes) {
    WriteInt32(buffer, static_cast<int32_t>(bytes.size()));
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

// An entry with key "a" and a boolean takes seven bytes: four for the length, one for the key, one
// for the type and one for the value. An empty collection gives an empty body, which reads back as
// empty.
ByteArray PacketCollection::ConvertForOutgoing() const {
    ByteArray buffer;
    for (const auto& [key, value] : collection) {
        WriteText(buffer, key);
        WriteValue(buffer, value);
    }
    return buffer;
}

// The old contents go first, and on an error the entries read before it remain, so the status must
// be checked before the collection is used.
engine::Status PacketCollection::ConstructFromIncoming(std::span<const uint8_t> bytes) {
    collection = {};
    BodyReader reader(bytes);
    // The end is accepted only between entries. A body cut just after a key fails at the type
    // indicator, while one cut within the bytes of a last string value succeeds with a shortened
    // text.
    while (!reader.AtEnd()) {
        ZORBEL_TRY_ASSIGN(auto key, reader.ReadText());
        ZORBEL_TRY_ASSIGN(auto tag, reader.ReadByte("a type indicator"));
        // Checked on the raw byte, before the cast makes it an enum value that ReadValue switches
        // on.
        if (tag > static_cast<uint8_t>(PacketValueType::StringDict)) return engine::Error{"Unknown type indicator"};
        ZORBEL_TRY_ASSIGN(auto value, ReadValue(reader, static_cast<PacketValueType>(tag)));
        collection.Set(std::move(key), std::move(value));
    }
    return {};
}

}  // namespace zorbel
