#pragma once
// The stats of one creature: an ordered map from stat key to text value.
// Iteration follows insertion order; replacing a value keeps the key's place;
// nothing removes keys. The stats panel and the creature record rely on that.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorbel {

class CreatureStats {
public:
    using Entry = std::pair<std::string, std::string>;

    // Inserts the key at the end, or replaces its value in place.
    void Set(std::string key, std::string value) {
        auto found = index_.find(key);
        if (found != index_.end()) {
            entries_[found->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    // Adds the key at the end; false, changing nothing, when the map holds it.
    bool TryAdd(std::string key, std::string value) {
        auto [found, added] = index_.try_emplace(key, entries_.size());
        if (!added) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    void reserve(size_t entries) {
        entries_.reserve(entries);
        index_.reserve(entries);
    }

    bool Contains(std::string_view key) const { return index_.find(std::string(key)) != index_.end(); }

    // The value of the key, or nullptr when the map has no such key.
    const std::string* Find(std::string_view key) const {
        auto found = index_.find(std::string(key));
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    std::string* Find(std::string_view key) {
        auto found = index_.find(std::string(key));
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    // The value of the key, or the fallback when it is missing.
    std::string Get(std::string_view key, std::string_view fallback = {}) const {
        const std::string* value = Find(key);
        return value ? *value : std::string(fallback);
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    friend bool operator==(const CreatureStats& a, const CreatureStats& b) { return a.entries_ == b.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace zorbel
