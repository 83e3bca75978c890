#pragma once
// One animal of the catalogue ("all_animals.txt") and the rules that read it.
// A catalogue line is the name, "(", two free characters, the content version
// of the animal's base video and one closing character: "black hole(v=3)".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

struct LiveAnimal {
    std::string animal_name;
    int32_t cache_version = 0;

    LiveAnimal(std::string animal_name, int32_t cache_version)
        : animal_name(std::move(animal_name)), cache_version(cache_version) {}
    friend bool operator==(const LiveAnimal&, const LiveAnimal&) = default;
};

// The animals that Unlock Tokens open; the order is the one the grid checks them in.
inline constexpr std::array<std::string_view, 4> kSpecialAnimals = {"dragon", "black hole", "plasma", "unicorn"};
bool IsSpecialAnimal(std::string_view animal_name);

// The record of one catalogue line; nullopt for a line without "(" or with no
// decimal version in its place. A trailing "*" is ignored. Blank lines are the
// caller's to skip.
std::optional<LiveAnimal> ParseCatalogueLine(std::string_view line);

struct Catalogue {
    std::vector<LiveAnimal> animals;         // file order
    std::vector<std::string> rejected_lines; // malformed, for the error log
};
Catalogue ParseCatalogue(const std::vector<std::string>& lines);

}  // namespace zorbel
