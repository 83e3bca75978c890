#pragma once
// Builders of small MP4 files, box by box, for the tests of what reads them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zorbel::mp4_fixtures {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline Bytes Box(const std::string& type, const Bytes& body) {
    Bytes out;
    Append(out, 8 + body.size(), 4);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes LargeBox(const std::string& type, const Bytes& body) {
    Bytes out;
    Append(out, 1, 4);
    out.insert(out.end(), type.begin(), type.end());
    Append(out, 16 + body.size(), 8);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Mvhd(int version, uint32_t time_scale, uint64_t duration) {
    Bytes body = {static_cast<uint8_t>(version), 0, 0, 0};
    int wide = version == 1 ? 8 : 4;
    Append(body, 0x1111, wide);  // creation time
    Append(body, 0x2222, wide);  // modification time
    Append(body, time_scale, 4);
    Append(body, duration, wide);
    body.resize(body.size() + 80);  // rate, volume, matrix, next track id
    return Box("mvhd", body);
}

inline Bytes Stsd(const std::string& codec, uint16_t width, uint16_t height) {
    Bytes entry;
    entry.resize(24);  // reserved, data reference index, pre-defined and reserved
    Append(entry, width, 2);
    Append(entry, height, 2);
    entry.resize(entry.size() + 50);
    Bytes body = {0, 0, 0, 0};
    Append(body, 1, 4);
    Bytes sample = Box(codec, entry);
    body.insert(body.end(), sample.begin(), sample.end());
    return Box("stsd", body);
}

inline Bytes Track(const std::string& codec, uint16_t width, uint16_t height) {
    return Box("trak", Box("mdia", Box("minf", Box("stbl", Stsd(codec, width, height)))));
}

inline Bytes Ftyp() { return Box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0}); }

// A creature video as the host serves it (544 x 544 "hvc1", 7 s) with
// `payload` bytes of data after its boxes; each argument changes one limit.
inline Bytes CreatureVideo(size_t payload = 1000, uint64_t duration = 4200, uint16_t side = 544,
                           const std::string& codec = "hvc1") {
    Bytes data(payload);
    for (size_t i = 0; i < payload; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    return Cat({Ftyp(), Box("moov", Cat({Mvhd(0, 600, duration), Track(codec, side, side)})), Box("mdat", data)});
}

}  // namespace zorbel::mp4_fixtures
