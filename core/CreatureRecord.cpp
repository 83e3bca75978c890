#include "core/CreatureRecord.h"

#include <limits>
#include <string>

namespace zorbel {

engine::Result<std::vector<uint8_t>> CreatureToBytes(std::span<const uint8_t> mini_image_bytes,
                                                     const CreatureStats& stats) {
    size_t entries = 0;
    size_t text_bytes = 0;
    for (const auto& [key, value] : stats) {
        if (Packet::StringNullOrWhitespace(key)) continue;
        ++entries;
        text_bytes += 2 * (key.size() + value.size()) + 4;
    }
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
    if (count > 0) record.stats.reserve(static_cast<size_t>(count) / 2);
    std::string pending_key;
    for (int i = 0; i < count; ++i) {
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
    size_t left = packet.BytesLeft();
    record.picture = packet.GetBytes(static_cast<size_t>(length));
    if (packet.IsUnreadable() && length > 0) {
        return engine::Error{"the picture of " + std::to_string(length) + " bytes is cut short: " +
                             std::to_string(left) + " left"};
    }
    return record;
}

}  // namespace zorbel
