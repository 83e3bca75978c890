/*
 * Writes and reads the binary form of records: little-endian numbers, raw bytes and
 * length-prefixed UTF-16 strings. The Put methods append to outgoing_data, while the Get methods
 * move read_iterator through incoming_data, so the two directions share no position. Values carry
 * no type tag, so they must be read in the order and widths they were written. Reads go through
 * Take, and the first failure sets unreadable, after which every read gives 0 or empty. As 0 and
 * empty are also valid values, a caller has to test unreadable to tell them apart.
 */
#include "core/Packet.h"

#include "engine/text/Utf16.h"

#include <cmath>
#include <limits>

namespace zorbel {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Stored strings come from other devices and old saves: decode what is there
// rather than refuse it, as a lenient UTF-16 reader does.
std::string DecodeUtf16Le(const uint8_t* bytes, size_t count) {
    std::u16string units;
    units.reserve(count / 2 + 1);
    // Low byte first: 0x41 0x00 becomes 0x0041, "A". An odd last byte is left out here and becomes
    // one replacement character below.
    for (size_t i = 0; i + 1 < count; i += 2) units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    if (count % 2 != 0) units.push_back(kReplacement);
    for (size_t i = 0; i < units.size(); ++i) {
        // A high unit followed by a low one is a valid pair and is stepped over whole; a surrogate
        // on its own is replaced, so that the conversion below gets well-formed UTF-16.
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
            units[i] = kReplacement;
        }
    }
    return engine::FromUtf16(units).value_or(std::string());
}

}  // namespace

Packet::Packet(std::span<const uint8_t> incoming, LogSink log) : incoming_data(incoming), log_(std::move(log)) {
    // The read position is a 32-bit index.
    if (incoming.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        // With the data dropped, no read position can pass the 32-bit limit.
        incoming_data = {};
        Fail("Packet: " + std::to_string(incoming.size()) + " bytes are more than a packet can address");
    }
}

void Packet::PutByte(uint8_t b) { outgoing_data.push_back(b); }

void Packet::PutShort(int16_t s) {
    auto bits = static_cast<uint16_t>(s);
    outgoing_data.push_back(static_cast<uint8_t>(bits));
    outgoing_data.push_back(static_cast<uint8_t>(bits >> 8));
}

void Packet::PutShort(float f) {
    // Out-of-range conversions give the 32-bit "indefinite" value, whose low 16
    // bits are 0: peers that wrote such a value wrote 0.
    constexpr float kLimit = 2147483648.0f;
    // The test comes before the cast because converting a float outside the int32_t range, or a
    // NaN, is undefined behaviour in C++. -2147483648 itself is in range and passes.
    if (!std::isfinite(f) || f >= kLimit || f < -kLimit) {
        PutShort(int16_t{0});
        return;
    }
    // Drops the fraction, then keeps the low 16 bits: 70000.9 becomes 70000 and is written as 4464
    // (70000 - 65536).
    PutShort(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(f)))));
}

void Packet::PutLong(int32_t i) {
    auto bits = static_cast<uint32_t>(i);
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) outgoing_data.push_back(static_cast<uint8_t>(bits >> shift));
}

void Packet::PutBytes(std::span<const uint8_t> bytes) { outgoing_data.insert(outgoing_data.end(), bytes.begin(), bytes.end()); }

// Both errors return before anything is appended, so a refused string leaves outgoing_data as it
// was. Blank text is written as length 0 and reads back as empty, so its spaces are lost.
engine::Status Packet::PutString(std::string_view str) {
    if (StringNullOrWhitespace(str)) {
        PutShort(int16_t{0});
        return {};
    }
    std::optional<std::u16string> units = engine::ToUtf16(str);
    if (!units) return engine::Error{"text is not valid UTF-8"};
    if (units->size() > kMaxStringUnits) {
        return engine::Error{"text of " + std::to_string(units->size()) + " UTF-16 code units is longer than the " +
                             std::to_string(kMaxStringUnits) + " a record can hold"};
    }
    // The prefix counts bytes, not units: "Lvl" has 3 units and is written as 6. The byte count
    // must fit a positive int16_t, since GetString refuses a negative length.
    PutShort(static_cast<int16_t>(units->size() * 2));
    outgoing_data.reserve(outgoing_data.size() + units->size() * 2);
    for (char16_t unit : *units) {
        outgoing_data.push_back(static_cast<uint8_t>(unit));
        outgoing_data.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return {};
}

void Packet::Fail(std::string_view reason) {
    unreadable = true;
    if (log_) log_(reason);
}

// Checks the bytes left before moving, so a failed read leaves the position and *out untouched.
// Only the first failure is logged, because later calls stop at the flag.
bool Packet::Take(size_t count, const char* what, const uint8_t** out) {
    if (unreadable) return false;
    if (BytesLeft() < count) {
        Fail("Packet: cannot read " + std::string(what) + " of " + std::to_string(count) + " bytes at offset " +
             std::to_string(read_iterator) + ": only " + std::to_string(BytesLeft()) + " left");
        return false;
    }
    *out = incoming_data.data() + read_iterator;
    read_iterator += static_cast<int32_t>(count);
    return true;
}

uint8_t Packet::GetByte() {
    const uint8_t* at = nullptr;
    return Take(1, "a byte", &at) ? at[0] : 0;
}

int16_t Packet::GetShort() {
    const uint8_t* at = nullptr;
    if (!Take(2, "a short", &at)) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

int32_t Packet::GetLong() {
    const uint8_t* at = nullptr;
    if (!Take(4, "a long", &at)) return 0;
    uint32_t bits = 0;
    // Goes from the last byte to the first, so the byte at the highest offset ends up in the top 8
    // bits.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
    return static_cast<int32_t>(bits);
}

std::string Packet::GetString() {
    int16_t length = GetShort();
    if (unreadable) return {};
    if (length < 0) {
        Fail("Packet: negative string length " + std::to_string(length) + " at offset " +
             std::to_string(read_iterator - 2));
        return {};
    }
    // Tested ahead of Take, which would leave the position where it was instead of at the end.
    if (BytesLeft() < static_cast<size_t>(length)) {
        // Byte-at-a-time readers stop at the end of the data; so does this one.
        size_t left = BytesLeft();
        read_iterator += static_cast<int32_t>(left);
        Fail("Packet: string of " + std::to_string(length) + " bytes runs past the end: only " + std::to_string(left) +
             " left");
        return {};
    }
    const uint8_t* at = nullptr;
    if (!Take(static_cast<size_t>(length), "a string", &at)) return {};
    return DecodeUtf16Le(at, static_cast<size_t>(length));
}

Packet::Bytes Packet::GetBytes(size_t count) {
    const uint8_t* at = nullptr;
    // The size is checked before the copy is made, so a huge count read from bad data allocates
    // nothing.
    if (!Take(count, "a byte array", &at)) return {};
    return Bytes(at, at + count);
}

// Empty text counts as blank, as the loop finds nothing against it. Only space, newline and tab
// are blank here; a carriage return is not.
bool Packet::StringNullOrWhitespace(std::string_view str) {
    for (char c : str) {
        if (c != ' ' && c != '\n' && c != '\t') return false;
    }
    return true;
}

}  // namespace zorbel
