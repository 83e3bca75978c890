/*
 * Keeps loaded creatures in one vector whose order is the recency order, oldest at the front and
 * newest at the back. Find leaves that order alone, so a reader that wants an entry kept must call
 * Bump. Add, Bump and Remove move entries about, so a pointer from Find must not be used after
 * them.
 */
#include "core/SavedAnimalCache.h"

#include <algorithm>

namespace zorbel {

std::vector<SavedAnimalCache::cached_saved_animal>::iterator SavedAnimalCache::Position(std::string_view key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.key == key; });
}

const AnimalImageStatsPair* SavedAnimalCache::Find(std::string_view key) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.key == key; });
    return found == entries_.end() ? nullptr : &found->value;
}

AnimalImageStatsPair* SavedAnimalCache::Find(std::string_view key) {
    auto found = Position(key);
    return found == entries_.end() ? nullptr : &found->value;
}

std::string SavedAnimalCache::Add(std::string key, AnimalImageStatsPair saved, const MayEvict& may_evict) {
    engine::ReadableChanges::Note();
    entries_.push_back({std::move(key), std::move(saved)});
    if (entries_.size() <= kCapacity) return {};
    // From the least recently used end; the first that may go, goes.
    auto victim = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& entry) { return !may_evict || may_evict(entry.key); });
    if (victim == entries_.end()) return {};
    std::string dropped = std::move(victim->key);
    entries_.erase(victim);
    return dropped;
}

void SavedAnimalCache::Bump(std::string_view key) {
    auto found = Position(key);
    if (found == entries_.end()) return;
    // Closes the gap and keeps the others in order: bumping b in a, b, c, d gives a, c, d, b.
    std::rotate(found, found + 1, entries_.end());
}

bool SavedAnimalCache::Remove(std::string_view key) {
    auto found = Position(key);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    engine::ReadableChanges::Note();
    return true;
}

}  // namespace zorbel
