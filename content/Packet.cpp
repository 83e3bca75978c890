/*
 * Appends little-endian numbers and length-prefixed UTF-16LE strings to one buffer, and reads them
 * back from a span through a moving index. Text is UTF-8 in memory: writing validates and counts
 * it before encoding into space of exactly that size, while reading decodes whatever units it
 * finds. The getters obtain their bytes through Take, which checks the bounds and moves the index;
 * a failure sets a flag that stops later reads. Fields carry no tags, so they must be read in the
 * order and widths they were written.
 */
#include "content/Packet.h"

#include "engine/text/Utf8.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorbel {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The record's speed rests on these two: stats are mostly ASCII, and a run of
// ASCII converts to and from UTF-16 many characters at a time.

// Writes `count` ASCII characters as UTF-16LE.
void WidenAscii(const char* in, size_t count, uint8_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    // Pairing each byte with a zero gives the character first and 0 second, which is its
    // little-endian unit. Sixteen characters fill two 16-byte stores; a shorter tail, or the whole
    // text without SSE2, is left to the loop below.
    for (; i + 16 <= count; i += 16) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(chars, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(chars, zero));
    }
#endif
    for (; i < count; ++i) {
        out[2 * i] = static_cast<uint8_t>(in[i]);
        out[2 * i + 1] = 0;
    }
}

// Narrows the leading run of UTF-16LE units below 0x80; returns its length.
size_t NarrowAscii(const uint8_t* in, size_t units, char* out) {
    size_t i = 0;
#if defined(__SSE2__)
    // A unit is below 0x80 exactly when its top nine bits are clear, and these are the bits 0xFF80
    // selects.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= units; i += 8) {
        __m128i wide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        __m128i outside = _mm_cmpeq_epi16(_mm_and_si128(wide, high), _mm_setzero_si128());
        // The mask has two bits for each unit, so 0xFFFF means all eight are ASCII. Otherwise the
        // loop below keeps the ASCII units that come before the first other one.
        if (_mm_movemask_epi8(outside) != 0xFFFF) break;
        // The pack repeats the eight characters in both halves; storing only the low half keeps
        // the write within the eight bytes this block owns.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(wide, wide));
    }
#endif
    for (; i < units && in[2 * i] < 0x80 && in[2 * i + 1] == 0; ++i) out[i] = static_cast<char>(in[2 * i]);
    return i;
}

// Length of the leading run of ASCII bytes, eight at a time.
size_t AsciiPrefix(const uint8_t* bytes, size_t count) {
    size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, bytes + at, 8);
        // The mask tests the top bit of all eight bytes, so the machine's byte order does not
        // matter. The next loop finds the exact byte where the run ends.
        if (chunk & 0x8080808080808080ull) break;
    }
    while (at < count && bytes[at] < 0x80) ++at;
    return at;
}

// UTF-16 code units of the text, or nullopt when it is not valid UTF-8.
std::optional<size_t> CountUtf16Units(std::string_view text) {
    size_t ascii = AsciiPrefix(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    size_t units = ascii;
    for (size_t at = ascii; at < text.size();) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            ++at;
            ++units;
            continue;
        }
        engine::Utf8Char c = engine::DecodeUtf8(text, at);
        if (c.code_point == engine::kInvalidUtf8) return std::nullopt;
        // Code points above 0xFFFF need a surrogate pair. This count must match what EncodeUtf16Le
        // writes, because PutString sizes the buffer from it.
        units += c.code_point > 0xFFFF ? 2 : 1;
        at += c.length;
    }
    return units;
}

// Writes the (valid) text as UTF-16LE at `out`.
void EncodeUtf16Le(std::string_view text, uint8_t* out) {
    auto put = [&](uint32_t unit) {
        *out++ = static_cast<uint8_t>(unit);
        *out++ = static_cast<uint8_t>(unit >> 8);
    };
    size_t ascii = AsciiPrefix(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    WidenAscii(text.data(), ascii, out);
    out += 2 * ascii;
    for (size_t at = ascii; at < text.size();) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            put(static_cast<uint8_t>(text[at++]));
            continue;
        }
        engine::Utf8Char c = engine::DecodeUtf8(text, at);
        uint32_t cp = c.code_point;
        at += c.length;
        if (cp > 0xFFFF) {
            // The 20 bits left after subtracting 0x10000 are split in two halves of ten. U+1F600
            // leaves 0xF600, giving 0x3D and 0x200, so the units are 0xD83D and 0xDE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
}

// Stored strings come from other devices and old saves: decode what is there
// rather than refuse it. Unpaired surrogates and an odd trailing byte become
// U+FFFD, as a lenient UTF-16 reader makes them.
std::string DecodeUtf16Le(const uint8_t* bytes, size_t count) {
    size_t units = count / 2;
    auto unit_at = [&](size_t i) { return static_cast<uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    // One byte a unit is room enough for the ASCII run, which is written in place; the resize
    // below then drops the unused rest.
    std::string out(units, '\0');
    size_t i = NarrowAscii(bytes, units, out.data());
    out.resize(i);
    // One unit takes at most three UTF-8 bytes, and a pair takes four for its two units. The extra
    // three hold the replacement for an odd last byte.
    if (i < units || count % 2 != 0) out.reserve(i + (units - i) * 3 + 3);
    for (; i < units; ++i) {
        uint32_t unit = unit_at(i);
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (!IsSurrogate(unit)) {
            engine::AppendUtf8(out, unit);
        } else if (unit <= 0xDBFF && i + 1 < units && unit_at(i + 1) >= 0xDC00 && unit_at(i + 1) <= 0xDFFF) {
            engine::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 1) - 0xDC00));
            // The low surrogate was consumed together with the high one.
            ++i;
        } else {
            // Only this one unit is replaced; the unit after a lone high surrogate is still
            // decoded on its own.
            engine::AppendUtf8(out, kReplacement);
        }
    }
    if (count % 2 != 0) engine::AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

Packet::Packet(std::span<const uint8_t> incoming, LogSink log) : incoming_data(incoming), log_(std::move(log)) {
    // The read position is a 32-bit index.
    if (incoming.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        // Dropping the data first makes BytesLeft 0, so the index and its 32-bit casts stay in
        // range.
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
    // Converting a float outside the int32_t range is undefined in C++, so it is caught first. The
    // limit is 2^31, which a float holds exactly; -2^31 itself still converts, hence the uneven
    // comparisons.
    if (!std::isfinite(f) || f >= kLimit || f < -kLimit) {
        PutShort(int16_t{0});
        return;
    }
    // The low 16 bits are kept, with no clamping: 70000.5 truncates to 70000 and is written as
    // 4464.
    PutShort(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(f)))));
}

void Packet::PutLong(int32_t i) {
    auto bits = static_cast<uint32_t>(i);
    for (int shift = 0; shift < 32; shift += 8) outgoing_data.push_back(static_cast<uint8_t>(bits >> shift));
}

void Packet::PutBytes(std::span<const uint8_t> bytes) { outgoing_data.insert(outgoing_data.end(), bytes.begin(), bytes.end()); }

engine::Status Packet::PutString(std::string_view str) {
    if (StringNullOrWhitespace(str)) {
        PutShort(int16_t{0});
        return {};
    }
    // Both refusals come before the length is appended, so a rejected string leaves the buffer as
    // it was.
    std::optional<size_t> units = CountUtf16Units(str);
    if (!units) return engine::Error{"text is not valid UTF-8"};
    if (*units > kMaxStringUnits) {
        return engine::Error{"text of " + std::to_string(*units) + " UTF-16 code units is longer than the " +
                             std::to_string(kMaxStringUnits) + " a record can hold"};
    }
    // The prefix counts bytes, not units: the longest text, 16383 units, gives 32766, which still
    // fits a positive int16_t.
    PutShort(static_cast<int16_t>(*units * 2));
    size_t at = outgoing_data.size();
    outgoing_data.resize(at + *units * 2);
    EncodeUtf16Le(str, outgoing_data.data() + at);
    return {};
}

void Packet::Fail(std::string_view reason) {
    unreadable = true;
    if (log_) log_(reason);
}

bool Packet::Take(size_t count, const char* what, const uint8_t** out) {
    // Returning before Fail keeps the log to one report a packet and leaves the index where the
    // first failure put it.
    if (unreadable) return false;
    // Comparing with what is left, not adding the count to the index, means a huge count cannot
    // overflow.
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
    // Starts from the last byte because it is the most significant: 01 02 00 00 gives 0x201, or
    // 513.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
    return static_cast<int32_t>(bits);
}

std::string Packet::GetString() {
    int16_t length = GetShort();
    if (unreadable) return {};
    if (length < 0) {
        // GetShort has already moved past the length, so two is subtracted to report where the
        // length field starts.
        Fail("Packet: negative string length " + std::to_string(length) + " at offset " +
             std::to_string(read_iterator - 2));
        return {};
    }
    // Handled before Take, which would leave the index in place. A length of 10 with 4 bytes left
    // moves the index by 4, to the end, and gives no partial text.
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
    if (!Take(count, "a byte array", &at)) return {};
    // The result is a copy, so it stays valid after the incoming data is gone.
    return Bytes(at, at + count);
}

bool Packet::StringNullOrWhitespace(std::string_view str) {
    for (char c : str) {
        if (c != ' ' && c != '\n' && c != '\t') return false;
    }
    return true;
}

}  // namespace zorbel
