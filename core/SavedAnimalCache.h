#pragma once
// The saved creatures loaded for the saved grids, least recently used first.
// It owns its holders: dropping an entry (eviction, removal, emptying) drops
// the entry's sprite and texture with it, so at most `kCapacity` decoded
// pictures stay in memory while entries may go. The screen reader marks the
// cells of unreadable entries, so every change to the entries counts for it.
#include "core/AnimalImageStatsPair.h"
#include "engine/core/ReadableChanges.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

class SavedAnimalCache {
public:
    static constexpr size_t kCapacity = 40;

    struct cached_saved_animal {
        std::string key;  // the saved id as text
        AnimalImageStatsPair value;
    };
    // Whether an entry may be dropped to make room (it is not on show, not picked).
    using MayEvict = std::function<bool(const std::string& key)>;

    // Lookups compare keys exactly and take the first match.
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Held as the empty record: the creature's file could not be read (damaged, or gone).
    bool HoldsUnreadable(std::string_view key) const {
        const AnimalImageStatsPair* held = Find(key);
        return held && held->save_id < 0;
    }
    const AnimalImageStatsPair* Find(std::string_view key) const;
    AnimalImageStatsPair* Find(std::string_view key);

    // Appends the entry as the most recently used; past the capacity, drops
    // the least recently used entry that `may_evict` lets go (none: the cache
    // stays above the capacity). Returns the key dropped, or "".
    std::string Add(std::string key, AnimalImageStatsPair saved, const MayEvict& may_evict);
    // Marks the entry the most recently used.
    void Bump(std::string_view key);
    bool Remove(std::string_view key);
    void RemoveAll() {
        entries_.clear();
        engine::ReadableChanges::Note();
    }

    size_t size() const { return entries_.size(); }
    const std::vector<cached_saved_animal>& entries() const { return entries_; }

private:
    std::vector<cached_saved_animal>::iterator Position(std::string_view key);

    std::vector<cached_saved_animal> entries_;
};

}  // namespace zorbel
