#pragma once
// A data folder with creatures already saved, for the end-to-end scripts that
// start from a collection without playing the combining screen for it: each
// record written by `zorbel-tool record make`, with its index entry.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zorbel::testing {

struct SavedCreature {
    std::string name;  // as the game writes it: "Rabger"
    std::string animal_a, animal_b;
    int stars = 3;
    int level = 1;
    // Stats that differ from a plain fighter's (a Bite and three more moves,
    // every battle number middling): {"Attack", "1000"}.
    std::map<std::string, std::string> stats;
};

// Writes "SavedAnimals/creature_<i>.bytes" for the i-th creature and the index
// "quick_facts2.txt" into `data`; false (with the tool's message on stderr)
// when the tool refuses one.
bool WriteSavedCreatures(const std::filesystem::path& data, const std::vector<SavedCreature>& creatures);

}  // namespace zorbel::testing
