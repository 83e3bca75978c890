#include "core/AnimalGridOrder.h"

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

bool LeftOutOfRosterGroup(const GridOrderInput& input, const std::string& name) {
    const bool mom_pick = input.state == breeder_state_t::pick_a_mom;
    if (IsSpecialAnimal(name) && input.is_unlocked(name)) return true;
    if (!input.man_woman_roster) return mom_pick && name == input.dad_animal_selected;
    if (!mom_pick) return name == "human woman";
    return name == input.dad_animal_selected || name == "human man" ||
           (name == "human woman" && input.dad_animal_selected == "human man");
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

    const bool mom_pick = input.state == breeder_state_t::pick_a_mom;
    for (std::string_view special : kSpecialAnimals) {
        if (!input.is_unlocked(special)) continue;
        if (mom_pick && special == input.dad_animal_selected) continue;
        if (const LiveAnimal* animal = FindAnimal(*input.catalogue, special)) ordered.insert(ordered.begin(), *animal);
    }
    return ordered;
}

}  // namespace zorbel
