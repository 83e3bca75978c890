#include "core/AnimalGridOrder.h"

#include "core/Roster.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>

namespace zorbel {

namespace {

// The free places of a row, counted in a binary indexed tree: the k-th free
// place is found and taken in one walk down the tree, log n steps.
class FreePlaces {
public:
    explicit FreePlaces(size_t count) : counts_(count + 1, 1), top_step_(std::bit_floor(count)) {
        counts_[0] = 0;
        for (size_t node = 1; node <= count; ++node) {
            if (const size_t up = node + LowestBit(node); up <= count) counts_[up] += counts_[node];
        }
    }

    // `k` counts from 0 and is below the number of free places.
    size_t Take(size_t k) {
        size_t before = 0;  // places known to lie before the one taken
        for (size_t step = top_step_; step != 0; step >>= 1) {
            const size_t node = before + step;
            if (node >= counts_.size()) continue;
            if (counts_[node] <= k) {
                before = node;
                k -= counts_[node];
            } else {
                --counts_[node];  // the place taken lies in this node's range
            }
        }
        return before;
    }

private:
    static size_t LowestBit(size_t node) { return node & (~node + 1); }

    std::vector<uint32_t> counts_;
    size_t top_step_;
};

// A group shuffled by placing each item at a random position below the
// current last item, so the first placed ends up last. The positions are
// drawn as the items come; the order is worked out once all are in: the last
// placed keeps its position, and each earlier item takes, among the places the
// later ones left, the one its draw named.
class RandomPlacement {
public:
    explicit RandomPlacement(const std::function<int(int)>& random_below) : random_below_(random_below) {}

    void Place(const LiveAnimal& animal) {
        draws_.push_back(items_.empty() ? 0 : static_cast<uint32_t>(random_below_(static_cast<int>(items_.size()))));
        items_.push_back(&animal);
    }

    size_t size() const { return items_.size(); }

    std::vector<const LiveAnimal*> Order() const {
        std::vector<const LiveAnimal*> order(items_.size());
        FreePlaces free(items_.size());
        for (size_t i = items_.size(); i-- > 0;) order[free.Take(draws_[i])] = items_[i];
        return order;
    }

private:
    const std::function<int(int)>& random_below_;
    std::vector<const LiveAnimal*> items_;
    std::vector<uint32_t> draws_;
};

// The catalogue by name (the first line of each name counts) and the lines
// the roster names, every name hashed once.
class CatalogueLookup {
public:
    CatalogueLookup(const std::vector<LiveAnimal>& catalogue, const std::vector<std::string>& roster)
        : catalogue_(catalogue), first_line_(catalogue.size()), on_roster_(catalogue.size(), false) {
        lines_.reserve(catalogue.size());
        for (size_t line = 0; line < catalogue.size(); ++line) {
            first_line_[line] = lines_.try_emplace(catalogue[line].animal_name, line).first->second;
        }
        roster_animals_.reserve(roster.size());
        for (const std::string& name : roster) {
            const LiveAnimal* animal = Find(name);
            roster_animals_.push_back(animal);
            if (animal) on_roster_[static_cast<size_t>(animal - catalogue_.data())] = true;
        }
    }

    const LiveAnimal* Find(std::string_view name) const {
        const auto found = lines_.find(name);
        return found == lines_.end() ? nullptr : &catalogue_[found->second];
    }
    bool OnRoster(size_t line) const { return on_roster_[first_line_[line]]; }
    // The animal of the roster's name at `index`; null when the catalogue lacks it.
    const LiveAnimal* RosterAnimal(size_t index) const { return roster_animals_[index]; }

private:
    const std::vector<LiveAnimal>& catalogue_;
    std::unordered_map<std::string_view, size_t> lines_;
    std::vector<size_t> first_line_;
    std::vector<bool> on_roster_;
    std::vector<const LiveAnimal*> roster_animals_;
};

bool MayPick(const GridOrderInput& input, std::string_view name) {
    return zorbel::MayPick(input.state, name, input.man_woman_roster, input.dad_animal_selected);
}

// Unlocked specials are not repeated: they lead the grid.
bool LeftOutOfRosterGroup(const GridOrderInput& input, const std::string& name) {
    return (IsSpecialAnimal(name) && input.is_unlocked(name)) || !MayPick(input, name);
}

}  // namespace

std::vector<LiveAnimal> OrderAnimalsForPick(const GridOrderInput& input) {
    const auto& catalogue = *input.catalogue;
    const auto& roster = *input.roster_animals;
    const CatalogueLookup lookup(catalogue, roster);

    RandomPlacement rest(input.random_below);
    for (size_t line = 0; line < catalogue.size(); ++line) {
        const std::string& name = catalogue[line].animal_name;
        if (lookup.OnRoster(line) || (IsSpecialAnimal(name) && input.is_unlocked(name))) continue;
        rest.Place(catalogue[line]);
    }

    RandomPlacement roster_group(input.random_below);
    for (size_t index = 0; index < roster.size(); ++index) {
        if (LeftOutOfRosterGroup(input, roster[index])) continue;
        if (const LiveAnimal* animal = lookup.RosterAnimal(index)) {
            roster_group.Place(*animal);
        } else if (input.on_missing) {
            input.on_missing(roster[index]);
        }
    }

    // Each of the two leading groups is laid onto the front one item at a
    // time, so it shows in reverse.
    std::vector<const LiveAnimal*> specials;
    for (std::string_view special : kSpecialAnimals) {
        if (!input.is_unlocked(special) || !MayPick(input, special)) continue;
        if (const LiveAnimal* animal = lookup.Find(special)) specials.push_back(animal);
    }
    const auto roster_order = roster_group.Order();
    std::vector<LiveAnimal> ordered;
    ordered.reserve(specials.size() + roster_order.size() + rest.size());
    for (auto animal = specials.rbegin(); animal != specials.rend(); ++animal) ordered.push_back(**animal);
    for (auto animal = roster_order.rbegin(); animal != roster_order.rend(); ++animal) ordered.push_back(**animal);
    for (const LiveAnimal* animal : rest.Order()) ordered.push_back(*animal);
    return ordered;
}

}  // namespace zorbel
