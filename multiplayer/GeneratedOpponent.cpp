/*
 * These functions take every random choice from the ArenaDraws passed in and keep nothing between
 * calls, so the same inputs and draws give the same result. The number and order of the draws are
 * therefore part of the behaviour: adding or swapping one shifts all that follow. An index from
 * Below is clamped to its list before use, which helps only when the list has an element, so
 * emptiness is ruled out first.
 */
#include "multiplayer/GeneratedOpponent.h"

#include "battle/rules/RulesMath.h"
#include "core/Roster.h"

#include <algorithm>

namespace zorbel {

std::optional<AnimalPair> DrawAnimalPair(std::vector<std::string> catalogue, const CrossListReader& crosses,
                                         ArenaDraws& draws) {
    // The catalogue is a copy that loses one name per pass, so the loop ends even when no animal
    // has a usable list.
    while (!catalogue.empty()) {
        const int32_t pick = std::clamp(draws.Below(static_cast<int32_t>(catalogue.size())), 0,
                                        static_cast<int32_t>(catalogue.size()) - 1);
        std::string animal_a = std::move(catalogue[pick]);
        catalogue.erase(catalogue.begin() + pick);
        const std::optional<std::vector<std::string>> lines = crosses(animal_a);
        if (!lines) continue;
        const std::vector<std::string> partners = NonBlankLines(*lines);
        if (partners.empty()) continue;
        const int32_t partner = std::clamp(draws.Below(static_cast<int32_t>(partners.size())), 0,
                                           static_cast<int32_t>(partners.size()) - 1);
        return AnimalPair{std::move(animal_a), partners[partner]};
    }
    return std::nullopt;
}

std::string DrawUsernameFile(std::string_view lang, ArenaDraws& draws) {
    static constexpr std::pair<std::string_view, std::string_view> kFiles[] = {
        {"english", "English_usernames"},       {"french", "French_usernames"},
        {"indonesian", "Indonesian_usernames"}, {"portuguese", "Portuguese_usernames"},
        {"italian", "Italian_usernames"},       {"vietnamese", "Vietnamese_usernames"},
        {"spanish", "Spanish_usernames"},       {"hindi", "Hindi_usernames"},
    };
    // A language without a row in the table keeps the English list.
    std::string_view file = "English_usernames";
    for (const auto& [setting, name] : kFiles) {
        if (lang == setting) file = name;
    }
    if (draws.Chance() < 0.333f) {
        std::vector<std::string_view> others = {"Indonesian_usernames", "Portuguese_usernames", "Vietnamese_usernames",
                                                "Spanish_usernames",    "French_usernames",     "Italian_usernames",
                                                "Hindi_usernames",      "English_usernames"};
        // Without the list already chosen, seven remain, so this branch really does change the
        // language.
        std::erase(others, file);
        file = others[std::clamp(draws.Below(static_cast<int32_t>(others.size())), 0,
                                 static_cast<int32_t>(others.size()) - 1)];
    }
    return std::string(file);
}

std::string DrawUsername(const std::vector<std::string>& lines, ArenaDraws& draws) {
    const std::vector<std::string> pool = NonBlankLines(lines);
    if (pool.empty()) return "???";
    return pool[std::clamp(draws.Below(static_cast<int32_t>(pool.size())), 0, static_cast<int32_t>(pool.size()) - 1)];
}

EnemyLevels CalcEnemyLevels(int32_t player_level, const std::array<int32_t, 3>& fighter_levels, ArenaDraws& draws) {
    float t = 0, p = 0;
    // The second chance is drawn only when the first fails, which makes the bands about 50%
    // strong, 17% weak and 33% middling.
    if (draws.Chance() >= 0.5f) {
        t = draws.Uniform(0.85f, 1.1f);
        p = draws.Uniform(1, 1.2f);
    } else if (draws.Chance() < 0.333f) {
        t = draws.Uniform(0.1f, 0.55f);
        p = draws.Uniform(0.66f, 0.9f);
    } else {
        t = draws.Uniform(0.55f, 0.85f);
        p = draws.Uniform(0.9f, 1.1f);
    }
    EnemyLevels result;
    // Level 7 at p = 0.9 gives 6; level 1 at 0.9 truncates to 0 and is raised to 1.
    result.enemy_player_level = std::max(TruncateToInt(p * static_cast<float>(player_level)), 1);

    // Summed in 64 bits, since three large levels could overflow 32.
    const int64_t sum = int64_t{fighter_levels[0]} + fighter_levels[1] + fighter_levels[2];
    const int32_t total = TruncateToInt(t * static_cast<float>(sum));
    // With total 100 and draws of 0.25 and 0.5, a is 25, b is 37 (half of the remaining 75,
    // truncated) and c takes the last 38.
    const int32_t a = TruncateToInt(draws.Uniform(0.2f, 0.55f) * static_cast<float>(total));
    const int32_t b = TruncateToInt(draws.Uniform(0.33f, 0.66f) * static_cast<float>(SaturatingAdd(total, -a)));
    const int32_t c = SaturatingAdd(SaturatingAdd(total, -a), -b);
    std::vector<int32_t> remaining = {a, b, c};
    for (int32_t& level : result.levels) {
        const int32_t pick = std::clamp(draws.Below(static_cast<int32_t>(remaining.size())), 0,
                                        static_cast<int32_t>(remaining.size()) - 1);
        // The floor comes after the split, so a tiny total can be exceeded: 0, 1 and 1 become
        // three levels of 1.
        level = std::max(remaining[pick], 1);
        remaining.erase(remaining.begin() + pick);
    }
    return result;
}

bool CalcYouGoFirst(int32_t total_battles_before, ArenaDraws& draws) {
    // Drawn even before the first battle, so the draw count does not depend on the history.
    const bool drawn_first = draws.Chance() < 0.666f;
    return drawn_first || total_battles_before == 0;
}

std::array<bool, 3> CachedSlots(bool cache_full, ArenaDraws& draws) {
    if (!cache_full) return {false, false, false};
    // One draw cut into thirds; the false slot is the one downloaded.
    const float v = draws.Chance();
    if (v < 0.333f) return {false, true, true};
    if (v < 0.666f) return {true, false, true};
    return {true, true, false};
}

}  // namespace zorbel
