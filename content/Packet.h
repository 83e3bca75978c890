#pragma once
// A little-endian byte writer and reader: the codec under the creature record.
//
// Reads never fail loudly. The first read that cannot be completed is reported
// once through the log sink, marks the packet unreadable, and from then on every
// read gives 0 or the empty text without touching the data. Callers check the
// values they get, never a read's outcome, which keeps record decoding linear.
//
// Writes that the format cannot represent (a string longer than its 16-bit
// length field, text that is not UTF-8) are refused with an error and append
// nothing, so a written packet always reads back as it was written.
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbel {

class Packet {
public:
    using Bytes = std::vector<uint8_t>;
    using LogSink = std::function<void(std::string_view)>;

    // A string's byte length is read back as a signed 16-bit number.
    static constexpr size_t kMaxStringUnits = 16383;

    // A writing packet with no bytes yet.
    Packet() = default;
    // A reading packet over bytes that must outlive it (it copies nothing).
    explicit Packet(std::span<const uint8_t> incoming_data, LogSink log = {});

    void PutByte(uint8_t b);
    void PutShort(int16_t s);
    // Truncates toward zero; infinities, NaN and values outside 32 bits give 0.
    void PutShort(float f);
    void PutLong(int32_t i);
    void PutBytes(std::span<const uint8_t> bytes);
    void Reserve(size_t bytes) { outgoing_data.reserve(bytes); }
    // Appends the UTF-16LE byte length and the text. A blank string (spaces, LF
    // and tabs only) is written as the empty text.
    engine::Status PutString(std::string_view str);
    const Bytes& ToByteArray() const& { return outgoing_data; }
    Bytes ToByteArray() && { return std::move(outgoing_data); }

    uint8_t GetByte();
    int16_t GetShort();
    int32_t GetLong();
    // Unpaired surrogates and an odd trailing byte decode as U+FFFD.
    std::string GetString();
    // Exactly `count` bytes, or nothing (and the packet turns unreadable) when
    // fewer are left: a hostile count never makes it allocate more than it holds.
    Bytes GetBytes(size_t count);

    bool IsUnreadable() const { return unreadable; }
    int32_t ReadIterator() const { return read_iterator; }
    size_t BytesLeft() const { return incoming_data.size() - static_cast<size_t>(read_iterator); }

    // True when every character is a space, LF or tab (and for the empty text).
    // CR and other white space count as content.
    static bool StringNullOrWhitespace(std::string_view str);
    static bool StringNullOrEmpty(std::string_view str) { return StringNullOrWhitespace(str); }

private:
    bool Take(size_t count, const char* what, const uint8_t** out);
    void Fail(std::string_view reason);

    std::span<const uint8_t> incoming_data;
    Bytes outgoing_data;
    int32_t read_iterator = 0;
    bool unreadable = false;
    LogSink log_;
};

}  // namespace zorbel
