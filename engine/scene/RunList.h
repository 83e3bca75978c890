#pragma once
// The members of one per-frame pass (the components whose Update runs, the
// clips that play), in a fixed order (creation, first enabling) and changed
// only as members come and go. A pass then costs what its members do, and
// nothing for the objects that exist but have no part in it.
//
// A pass behaves like a walk over everything in key order that checks each
// item when it reaches it: a member removed before its turn is skipped, one
// added with a key still ahead of the walk is visited in this pass, one
// added behind it waits for the next pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Kept in the item, so that adding and removing are constant time.
struct RunListSlot {
    bool member = false;
    bool listed = false;  // has an entry in the list, perhaps no longer a member's
};

template <class T, RunListSlot T::*Slot>
class RunList {
public:
    void Add(T& item, uint64_t key) {
        RunListSlot& slot = item.*Slot;
        if (slot.member) return;
        slot.member = true;
        if (slot.listed) {
            --stale_;
            return;
        }
        slot.listed = true;
        if (walk_.active && (!walk_.visited || key > walk_.key) && key < walk_.limit) {
            // Still ahead of the walk: it joins this pass at its place.
            ahead_.insert(std::upper_bound(ahead_.begin(), ahead_.end(), key, [](uint64_t k, const Entry& e) { return k > e.key; }),
                          Entry{&item, key});
        } else {
            added_.push_back({&item, key});
        }
    }

    void Remove(T& item) {
        RunListSlot& slot = item.*Slot;
        if (!slot.member) return;
        slot.member = false;
        ++stale_;
    }

    // Takes the item's entry out now, for an item whose memory is about to go.
    void Erase(T& item) {
        RunListSlot& slot = item.*Slot;
        if (!slot.listed) return;
        if (!slot.member) --stale_;
        slot = {};
        auto same = [&](const Entry& e) { return e.item == &item; };
        std::erase_if(entries_, same);
        std::erase_if(added_, same);
        std::erase_if(ahead_, same);
        ++generation_;
    }

    static bool Contains(const T& item) { return (item.*Slot).member; }
    bool empty() const { return entries_.size() + added_.size() + ahead_.size() == stale_; }

    // Drops the entries of items that left; call it before their memory goes.
    void Compact() { Settle(); }

    // Visits the members with a key below `key_limit`, in key order.
    template <class Visit>
    void Run(uint64_t key_limit, Visit&& visit) {
        Settle();
        // A pass inside a pass (a frame stepped from a hook) leaves the outer one its place.
        const Walk outer = walk_;
        walk_ = {true, false, 0, key_limit};
        size_t i = 0;
        for (;;) {
            // The next in key order: from the list, or from those added ahead of the walk.
            const bool from_ahead = !ahead_.empty() && (i >= entries_.size() || ahead_.back().key < entries_[i].key);
            if (!from_ahead && i >= entries_.size()) break;
            const Entry next = from_ahead ? ahead_.back() : entries_[i];
            if (next.key >= key_limit) break;
            if (from_ahead) {
                ahead_.pop_back();
                added_.push_back(next);  // merged into the list at the next pass
            } else {
                ++i;
            }
            walk_.visited = true;
            walk_.key = next.key;
            const uint64_t generation = generation_;
            if ((next.item->*Slot).member) visit(*next.item);
            // The list moved under the walk: go on after the key just visited.
            if (generation != generation_) {
                i = static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), walk_.key,
                                                         [](uint64_t key, const Entry& e) { return key < e.key; }) -
                                        entries_.begin());
            }
        }
        added_.insert(added_.end(), ahead_.begin(), ahead_.end());
        ahead_.clear();
        walk_ = outer;
    }

    template <class Visit>
    void Run(Visit&& visit) {
        Run(UINT64_MAX, visit);
    }

private:
    struct Entry {
        T* item;
        uint64_t key;
    };
    struct Walk {
        bool active = false;
        bool visited = false;  // `key` holds the last key visited
        uint64_t key = 0;
        uint64_t limit = 0;
    };

    // Merges the added members in key order and drops what left.
    void Settle() {
        if (added_.empty() && ahead_.empty() && stale_ == 0) return;
        added_.insert(added_.end(), ahead_.begin(), ahead_.end());
        ahead_.clear();
        auto left = [](const Entry& e) {
            RunListSlot& slot = e.item->*Slot;
            if (slot.member) return false;
            slot.listed = false;
            return true;
        };
        std::erase_if(entries_, left);
        std::erase_if(added_, left);
        stale_ = 0;
        if (!added_.empty()) {
            auto by_key = [](const Entry& a, const Entry& b) { return a.key < b.key; };
            std::sort(added_.begin(), added_.end(), by_key);
            const auto middle = static_cast<std::ptrdiff_t>(entries_.size());
            entries_.insert(entries_.end(), added_.begin(), added_.end());
            std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(), by_key);
            added_.clear();
        }
        ++generation_;
    }

    std::vector<Entry> entries_;  // in key order
    std::vector<Entry> added_;    // not yet merged
    std::vector<Entry> ahead_;    // added during a pass ahead of its walk, the next one last
    size_t stale_ = 0;            // entries whose item is no longer a member
    uint64_t generation_ = 0;     // changes whenever entries_ does
    Walk walk_;
};

}  // namespace engine
