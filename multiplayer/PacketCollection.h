#pragma once
// The body of every message two devices exchange over the game channel: an
// ordered map from a text key to a typed value, with a compact little-endian
// encoding that the other device reads byte for byte. Plain data, no engine.
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace zorbel {

using ByteArray = std::vector<uint8_t>;

// The one-byte kind tag of an encoded entry. The order of the alternatives of
// PacketValue follows these tags, so a value's index is its tag.
enum class PacketValueType : uint8_t {
    Bool = 0,
    Int = 1,
    String = 2,
    ByteArray = 3,
    StringArray = 4,
    StringDict = 5,
};

// A map from text to text that keeps the order in which keys were first
// inserted: the creature stats maps must arrive in the order they were sent.
template <class Value>
class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;

    // Replaces the value of an existing key in place, so the key keeps its
    // first position.
    void Set(std::string key, Value value) {
        if (auto found = index_.find(key); found != index_.end()) {
            entries_[found->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    const Value* Find(std::string_view key) const {
        auto found = index_.find(std::string(key));
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

using StringDict = OrderedMap<std::string>;
using PacketValue = std::variant<bool, int32_t, std::string, ByteArray, std::vector<std::string>, StringDict>;

class PacketCollection {
public:
    PacketCollection() = default;

    void AddBool(std::string key, bool value) { collection.Set(std::move(key), value); }
    void AddInt(std::string key, int32_t value) { collection.Set(std::move(key), value); }
    void AddString(std::string key, std::string value) { collection.Set(std::move(key), std::move(value)); }
    void AddByteArray(std::string key, ByteArray value) { collection.Set(std::move(key), std::move(value)); }
    void AddStringDict(std::string key, StringDict value) { collection.Set(std::move(key), std::move(value)); }

    // A missing key and a key holding another kind both give the default: no
    // conversion between kinds, so GetBool on the integer 1 is false.
    bool GetBool(std::string_view key) const { return GetOrDefault(key, false); }
    int32_t GetInt(std::string_view key) const { return GetOrDefault<int32_t>(key, -1); }
    std::string GetString(std::string_view key) const { return GetOrDefault(key, std::string()); }
    ByteArray GetByteArray(std::string_view key) const { return GetOrDefault(key, ByteArray()); }
    StringDict GetStringDict(std::string_view key) const { return GetOrDefault(key, StringDict()); }

    template <class T>
    T GetOrDefault(std::string_view key, T fallback) const {
        const PacketValue* value = collection.Find(key);
        if (value == nullptr) return fallback;
        const T* held = std::get_if<T>(value);
        return held ? *held : fallback;
    }

    ByteArray ConvertForOutgoing() const;

    // Empties the body and fills it from encoded bytes. On failure the entries
    // decoded before the failing one stay in the body.
    engine::Status ConstructFromIncoming(std::span<const uint8_t> bytes);

    // Appends a 32-bit little-endian length, then the bytes.
    static void WriteWithLength(ByteArray& buffer, std::span<const uint8_t> bytes);

    bool operator==(const PacketCollection& other) const { return collection == other.collection; }

    OrderedMap<PacketValue> collection;
};

}  // namespace zorbel
