#pragma once
// The byte layout of one creature as the saved collection, the arena's cache and
// the trade store it (all integers little-endian):
//   int16 N                      count of strings, twice the number of entries
//   N x (int16 L, L bytes)       UTF-16LE text, alternating key and value
//   int32 M, M bytes             the picture file, PNG or WebP
// There is no magic, version or checksum; the picture ends the record.
#include "battle/rules/CreatureStats.h"
#include "content/Packet.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Sprite;
}

namespace zorbel {

struct AnimalImageStatsPair;

// A record's two parts, before the picture is decoded.
struct CreatureRecord {
    CreatureStats stats;
    std::vector<uint8_t> picture;
};

// Encodes the map (in its order) and the picture bytes as they are. Entries
// whose key is blank are left out: a blank key would be written as the empty
// text, and the reader would then pair every later string shifted by one.
// Fails, writing nothing, when a string is too long for its length field, the
// map has more entries than the count field holds, or the picture is too large.
engine::Result<std::vector<uint8_t>> CreatureToBytes(std::span<const uint8_t> mini_image_bytes,
                                                     const CreatureStats& stats);

// Reads the strings and the picture bytes. Fails on a negative entry count, a
// key that occurs twice, a negative picture length and a picture cut short. A record cut inside its
// strings reads on softly (see Packet) and ends with an empty picture.
engine::Result<CreatureRecord> ReadCreatureRecord(std::span<const uint8_t> bytes, const Packet::LogSink& log = {});

// A creature's small picture (PNG, or WebP flipped bottom row first) as a
// sprite spanning its texture. Fails on a picture that is neither, does not
// decode or is larger than WebPTextureLoader::kMaxCreaturePictureSide.
engine::Result<std::shared_ptr<engine::Sprite>> DecodeCreaturePicture(std::span<const uint8_t> picture);

// Decodes a whole record into a creature: its stats, its picture bytes, and the
// picture as a sprite spanning its texture (PNG, or WebP flipped bottom row
// first). Fails as ReadCreatureRecord does, and on a picture that is neither
// PNG nor WebP, does not decode or is larger than a creature's small picture
// (WebPTextureLoader::kMaxCreaturePictureSide). save_id is -1 for a creature
// that is not one of the player's saved creatures.
engine::Result<AnimalImageStatsPair> BytesToCreatureSynchronous(std::span<const uint8_t> bytes, int32_t save_id,
                                                                const Packet::LogSink& log = {});

}  // namespace zorbel
