/*
 * Converts creatures to and from their record bytes and turns the stored picture into a sprite.
 * Reading has two stages, first the strings and raw picture bytes, then the decoding, so the stats
 * can be read without decoding a picture. Writer and reader must agree on the field order, since
 * nothing in the bytes marks where a field begins. A step that fails ends the call with an error
 * instead of a partial creature.
 */
#include "core/CreatureRecord.h"

#include "content/WebPTextureLoader.h"
#include "core/AnimalImageStatsPair.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zorbel {

namespace {

// PNG through the engine's decoder, WebP through libwebp; both end bottom row
// first. A PNG that does not decode is a failure, like a WebP one. A record
// holds a creature's small picture, and nothing larger is taken.
engine::Result<std::shared_ptr<engine::Texture2D>> DecodePicture(std::span<const uint8_t> picture) {
    // Both decoders get the same side limit, so the picture's format makes no difference to the
    // size accepted.
    constexpr int max_side = WebPTextureLoader::kMaxCreaturePictureSide;
    switch (WebPTextureLoader::DetectImageFormat(picture)) {
        case WebPTextureLoader::ImageFormat::Png: {
            auto texture = std::make_shared<engine::Texture2D>(0, 0);
            engine::Status loaded = texture->LoadImage(picture, max_side);
            if (!loaded) return engine::Error{"the PNG picture does not decode: " + loaded.error().message};
            texture->Apply();
            return texture;
        }
        case WebPTextureLoader::ImageFormat::Webp:
            return WebPTextureLoader::LoadTexture(picture, true, true, max_side);
        case WebPTextureLoader::ImageFormat::Unknown:
            break;
    }
    return engine::Error{"the picture of " + std::to_string(picture.size()) + " bytes is neither PNG nor WebP"};
}

}  // namespace

engine::Result<std::vector<uint8_t>> CreatureToBytes(std::span<const uint8_t> mini_image_bytes,
                                                     const CreatureStats& stats) {
    // The count goes out ahead of the strings, so a first pass has to find it. This pass must skip
    // the same blank keys as the writing loop, or the count would not match the strings that
    // follow.
    size_t entries = 0;
    size_t text_bytes = 0;
    for (const auto& [key, value] : stats) {
        if (Packet::StringNullOrWhitespace(key)) continue;
        ++entries;
        // An upper bound for the reservation: a UTF-8 byte becomes at most one two-byte UTF-16
        // unit, and the 4 covers two length fields. The key "Name" with the value "Cat" gives 2 *
        // 7 + 4 = 18.
        text_bytes += 2 * (key.size() + value.size()) + 4;
    }
    // An entry counts as two strings in an int16: 16383 entries make 32766, which fits, while
    // 16384 make 32768, one above the maximum.
    if (entries * 2 > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return engine::Error{"a record holds at most 16383 entries, the stats have " + std::to_string(entries)};
    if (mini_image_bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return engine::Error{"the picture of " + std::to_string(mini_image_bytes.size()) + " bytes is too large"};

    Packet packet;
    packet.Reserve(2 + text_bytes + 4 + mini_image_bytes.size());
    packet.PutShort(static_cast<int16_t>(entries * 2));
    for (const auto& [key, value] : stats) {
        if (Packet::StringNullOrWhitespace(key)) continue;
        for (const std::string* text : {&key, &value}) {
            engine::Status written = packet.PutString(*text);
            if (!written) return engine::Error{"cannot write \"" + key + "\": " + written.error().message};
        }
    }
    packet.PutLong(static_cast<int32_t>(mini_image_bytes.size()));
    packet.PutBytes(mini_image_bytes);
    return std::move(packet).ToByteArray();
}

engine::Result<CreatureRecord> ReadCreatureRecord(std::span<const uint8_t> bytes, const Packet::LogSink& log) {
    Packet packet(bytes, log);
    CreatureRecord record;
    int16_t count = packet.GetShort();
    if (count < 0) return engine::Error{"negative entry count " + std::to_string(count)};
    // Every entry takes at least two length fields: a count the bytes cannot
    // back reserves nothing more than they can.
    if (count > 0) record.stats.reserve(std::min(static_cast<size_t>(count) / 2, packet.BytesLeft() / 4));
    // Holds a key until its value arrives; while it is empty, the next string is taken as a key.
    // The strings "", "Name", "Cat" thus give the one entry Name = Cat, whereas an empty string in
    // a value's place is stored as the value.
    std::string pending_key;
    // Once a read fails the rest are empty strings, which pair with nothing.
    for (int i = 0; i < count && !packet.IsUnreadable(); ++i) {
        std::string text = packet.GetString();
        if (pending_key.empty()) {
            // An empty string in a key's place is passed over: the next one is the key.
            pending_key = std::move(text);
            continue;
        }
        if (!record.stats.TryAdd(pending_key, std::move(text)))
            return engine::Error{"the record holds the key \"" + pending_key + "\" twice"};
        pending_key.clear();
    }

    int32_t length = packet.GetLong();
    if (length < 0) return engine::Error{"negative picture length " + std::to_string(length)};
    // Taken before GetBytes, because the error message reports what was there before the read.
    size_t left = packet.BytesLeft();
    record.picture = packet.GetBytes(static_cast<size_t>(length));
    // A record cut inside its strings is already unreadable here but has a length of 0; the length
    // test lets its stats through with an empty picture.
    if (packet.IsUnreadable() && length > 0) {
        return engine::Error{"the picture of " + std::to_string(length) + " bytes is cut short: " +
                             std::to_string(left) + " left"};
    }
    return record;
}

engine::Result<std::shared_ptr<engine::Sprite>> DecodeCreaturePicture(std::span<const uint8_t> picture) {
    ZORBEL_TRY_ASSIGN(auto pixels, DecodePicture(picture));
    auto sprite = engine::Sprite::Create(pixels, engine::Rect{0, 0, static_cast<float>(pixels->width()),
                                                              static_cast<float>(pixels->height())});
    if (!sprite) return engine::Error{"the picture makes no sprite"};
    return sprite;
}

engine::Result<AnimalImageStatsPair> BytesToCreatureSynchronous(std::span<const uint8_t> bytes, int32_t save_id,
                                                                const Packet::LogSink& log) {
    ZORBEL_TRY_ASSIGN(auto record, ReadCreatureRecord(bytes, log));
    // The decoder reads the picture bytes while the record still owns them, so this must come
    // before the moves below.
    ZORBEL_TRY_ASSIGN(auto sprite, DecodeCreaturePicture(record.picture));
    return AnimalImageStatsPair(std::move(sprite), std::move(record.stats), std::move(record.picture), save_id);
}

}  // namespace zorbel
