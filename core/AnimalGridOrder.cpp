#include "core/AnimalGridOrder.h"

#include "core/Roster.h"

#include <algorithm>

namespace zorbel {

namespace {

// Never after the current last item, so the first item placed ends up last.
void PlaceAtRandom(std::vector<LiveAnimal>& group, const LiveAnimal& animal, const std::function<int(int)>& random_below) {
    if (group.empty()) {
        group.push_back(animal);
        return;
    }
    const int at = random_below(static_cast<int>(group.size()));
    group.insert(group.begin() + at, animal);
}

const LiveAnimal* FindAnimal(const std::vector<LiveAnimal>& catalogue, std::string_view name) {
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&](const LiveAnimal& animal) { return animal.animal_name == name; });
    return found == catalogue.end() ? nullptr : &*found;
}

bool MayPick(const GridOrderInput& input, std::string_view name) {
    return zorbel::MayPick(input.state, name, input.man_woman_roster, input.dad_animal_selected);
}

// Unlocked specials are not repeated: they lead the grid.
bool LeftOutOfRosterGroup(const GridOrderInput& input, const std::string& name) {
    return (IsSpecialAnimal(name) && input.is_unlocked(name)) || !MayPick(input, name);
}

}  // namespace

std::vector<LiveAnimal> OrderAnimalsForPick(const GridOrderInput& input) {
    const auto& roster = *input.roster_animals;
    const auto in_roster = [&](const std::string& name) {
        return std::find(roster.begin(), roster.end(), name) != roster.end();
    };

    std::vector<LiveAnimal> ordered;
    for (const LiveAnimal& animal : *input.catalogue) {
        const std::string& name = animal.animal_name;
        if (in_roster(name) || (IsSpecialAnimal(name) && input.is_unlocked(name))) continue;
        PlaceAtRandom(ordered, animal, input.random_below);
    }

    std::vector<LiveAnimal> roster_group;
    for (const std::string& name : roster) {
        if (LeftOutOfRosterGroup(input, name)) continue;
        const LiveAnimal* animal = FindAnimal(*input.catalogue, name);
        if (!animal) {
            if (input.on_missing) input.on_missing(name);
            continue;
        }
        PlaceAtRandom(roster_group, *animal, input.random_below);
    }
    for (const LiveAnimal& animal : roster_group) ordered.insert(ordered.begin(), animal);

    for (std::string_view special : kSpecialAnimals) {
        if (!input.is_unlocked(special) || !MayPick(input, special)) continue;
        if (const LiveAnimal* animal = FindAnimal(*input.catalogue, special)) ordered.insert(ordered.begin(), *animal);
    }
    return ordered;
}

}  // namespace zorbel
