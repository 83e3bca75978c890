#include "core/LiveAnimal.h"

#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <algorithm>
#include <set>

namespace zorbel {

bool IsSpecialAnimal(std::string_view animal_name) {
    return std::find(kSpecialAnimals.begin(), kSpecialAnimals.end(), animal_name) != kSpecialAnimals.end();
}

std::optional<LiveAnimal> ParseCatalogueLine(std::string_view line) {
    if (line.ends_with('*')) line.remove_suffix(1);
    const size_t open = line.find('(');
    // The version sits between the two free characters after "(" and the closing one.
    if (open == std::string_view::npos || open == 0 || line.size() < open + 5) return std::nullopt;
    const std::string_view version_text = line.substr(open + 3, line.size() - 1 - (open + 3));
    const std::optional<int32_t> version = engine::ParseInt32(version_text);
    if (!version) return std::nullopt;
    return LiveAnimal(std::string(line.substr(0, open)), *version);
}

Catalogue ParseCatalogue(const std::vector<std::string>& lines) {
    Catalogue catalogue;
    std::set<std::string, std::less<>> seen;
    for (const std::string& line : lines) {
        if (engine::IsEmptyOrWhiteSpace(line)) continue;
        std::optional<LiveAnimal> animal = ParseCatalogueLine(line);
        // A repeated name would make the lookup and the grid disagree, so the first one counts.
        if (!animal || !seen.insert(animal->animal_name).second) {
            catalogue.rejected_lines.push_back(line);
            continue;
        }
        catalogue.animals.push_back(std::move(*animal));
    }
    return catalogue;
}

}  // namespace zorbel
