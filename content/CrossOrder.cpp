/*
 * Orders a pair of animals by looking each one up in the other's crosses list; the lookup is a
 * parameter, and GetCrosses passes ShippedCrosses, which reads the lists through ResourceControl.
 */
#include "content/CrossOrder.h"

#include "framework/ResourceControl.h"

#include <algorithm>

namespace zorbel {

std::optional<std::pair<std::string, std::string>> CrossOrder(
    std::string_view a, std::string_view b,
    const std::function<std::optional<std::vector<std::string>>(std::string_view)>& crosses_of) {
    const auto lists = [&](std::string_view owner, std::string_view other) {
        const auto crosses = crosses_of(owner);
        return crosses && std::find(crosses->begin(), crosses->end(), other) != crosses->end();
    };
    // When each list names the other, a stays first, and b's list is not fetched.
    if (lists(a, b)) return std::pair{std::string(a), std::string(b)};
    if (lists(b, a)) return std::pair{std::string(b), std::string(a)};
    return std::nullopt;
}

std::optional<std::vector<std::string>> ShippedCrosses(std::string_view animal) {
    ResourceControl* resources = ResourceControl::Instance.get();
    // Without an instance the answer is the same as for a missing file, which CrossOrder takes as
    // naming nobody.
    if (resources == nullptr) return std::nullopt;
    bool exists = false;
    std::vector<std::string> lines = resources->GetTextFileLines("Crosses/" + std::string(animal) + ".txt", exists);
    if (!exists) return std::nullopt;
    return lines;
}

void GetCrosses(const std::string& attempt_animal_a, const std::string& attempt_animal_b,
                std::string& actual_animal_a, std::string& actual_animal_b) {
    // The pair owns its strings, so an output may be the same object as an input.
    if (auto order = CrossOrder(attempt_animal_a, attempt_animal_b, ShippedCrosses)) {
        actual_animal_a = std::move(order->first);
        actual_animal_b = std::move(order->second);
    }
}

}  // namespace zorbel
