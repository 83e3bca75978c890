#pragma once
// The sample content tree: for every pair of the shipped catalogue its small
// picture, stats texts and two videos; for every animal its base video and
// seed; and the content version file. Everything follows from the animal lists
// in assets/TextFiles, so the tree and the game agree on names and pair order.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zorbel::tools {

struct Catalogue {
    std::vector<std::string> animals;    // in the catalogue's order
    std::set<std::string> inanimate;     // marked "(inanimate)" in some roster
    // Every pair once, in the order the crosses lists give it (first animal's folder).
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Reads all_animals.txt, the rosters and the crosses lists; fails when a pair
// of the catalogue is listed under neither or both of its animals.
bool ReadCatalogue(const std::filesystem::path& text_files, Catalogue& catalogue, std::string& error);

// Writes the tree to `out`, first beside it and then renamed into place, so a
// half-made tree is never served.
bool WriteContentTree(const Catalogue& catalogue, const std::filesystem::path& out, std::string& error);

// The seed of a file: its two middle bytes as four upper-case hex digits.
std::string MiddleBytesHex(const std::vector<uint8_t>& bytes);

// The content version the sample host announces.
inline constexpr int kSampleContentVersion = 1000;

}  // namespace zorbel::tools
