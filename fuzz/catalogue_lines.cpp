// The catalogue, roster and crosses lists are text files: shipped today, but
// read line by line with rules that must hold for any text. The input is split
// the way the asset loader splits a text file; its lines are read as the
// catalogue, as a roster and as two animals' crosses lists.
#include "content/CrossOrder.h"
#include "core/LiveAnimal.h"
#include "core/Roster.h"
#include "framework/ResourceControl.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = zorbel::ResourceControl::SplitTextFileLines(text);

    const zorbel::Catalogue catalogue = zorbel::ParseCatalogue(lines);
    for (const auto& animal : catalogue.animals) {
        if (animal.animal_name.empty()) __builtin_trap();
    }
    const zorbel::RosterAnimals roster = zorbel::ParseRosterAnimals(lines);
    for (const auto& animal : roster.animals) {
        if (animal == "(inanimate)") __builtin_trap();
    }
    (void)zorbel::NonBlankLines(lines);

    // The first two lines name a pair; the rest is the first animal's crosses.
    if (lines.size() >= 2) {
        const std::vector<std::string> crosses(lines.begin() + 2, lines.end());
        auto crosses_of = [&](std::string_view animal) -> std::optional<std::vector<std::string>> {
            if (animal == lines[0]) return crosses;
            return std::nullopt;
        };
        if (auto order = zorbel::CrossOrder(lines[0], lines[1], crosses_of)) {
            const bool same_pair = (order->first == lines[0] && order->second == lines[1]) ||
                                   (order->first == lines[1] && order->second == lines[0]);
            if (!same_pair) __builtin_trap();
        }
    }
    return 0;
}
