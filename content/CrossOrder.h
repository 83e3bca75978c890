#pragma once
// The cross order of a pair: which animal comes first in the content paths
// of a combination, as the shipped crosses lists ("Crosses/<animal>.txt")
// tell it. Every request, cache and journal line names a pair in this order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbel {

// Which animal of a pair comes first in content paths: (a, b) when a's crosses
// list names b, else (b, a) when b's names a, else nullopt. `crosses_of`
// gives an animal's list, nullopt when it has none.
std::optional<std::pair<std::string, std::string>> CrossOrder(
    std::string_view a, std::string_view b,
    const std::function<std::optional<std::vector<std::string>>(std::string_view animal)>& crosses_of);

// The animals an animal's shipped crosses list names; nullopt when the pack has no list for it.
std::optional<std::vector<std::string>> ShippedCrosses(std::string_view animal);

// The pair in cross order by the shipped lists; the outputs are left as they
// were when neither list names the other.
void GetCrosses(const std::string& attempt_animal_a, const std::string& attempt_animal_b,
                std::string& actual_animal_a, std::string& actual_animal_b);

}  // namespace zorbel
