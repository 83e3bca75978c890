#pragma once
// The rules that shape a generated opponent after the player: the pair of
// animals each of its creatures combines, its name, its player level and its
// creatures' levels, who moves first, and which of its three creatures come
// from the opponent cache. Plain functions over ArenaDraws, so a test scripts
// every draw; ArenaControl applies them.
#include "multiplayer/ArenaDraws.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

struct AnimalPair {
    std::string animal_a;
    std::string animal_b;
};

// The lines of one animal's cross list, or nothing when it has none.
using CrossListReader = std::function<std::optional<std::vector<std::string>>(const std::string& animal)>;

// A first animal drawn from the catalogue, each at most once, until one has a
// cross list with a line that is more than white space; the second is one of
// those lines as it stands. Nothing when no animal has a usable list.
std::optional<AnimalPair> DrawAnimalPair(std::vector<std::string> catalogue, const CrossListReader& crosses,
                                         ArenaDraws& draws);

// The username list's name ("English_usernames") for the stored language;
// one time in three (a chance below 0.333) another language's list instead.
std::string DrawUsernameFile(std::string_view lang, ArenaDraws& draws);
// One line of the list that is more than white space, as it stands; "???" when there is none.
std::string DrawUsername(const std::vector<std::string>& lines, ArenaDraws& draws);

struct EnemyLevels {
    int32_t enemy_player_level = 1;
    std::array<int32_t, 3> levels{1, 1, 1};
};
// About t times the fighters' summed levels split unevenly over the three
// creatures in random order, each at least 1, and about p times the player's
// level (at least 1); the strength t and the factor p are drawn by band.
EnemyLevels CalcEnemyLevels(int32_t player_level, const std::array<int32_t, 3>& fighter_levels, ArenaDraws& draws);

// The first generated match always lets the player begin; after it, two times in three.
bool CalcYouGoFirst(int32_t total_battles_before, ArenaDraws& draws);

// Which slots come from the cache: with a full cache one slot, drawn, is
// downloaded and the other two are cached; otherwise all three are downloaded.
std::array<bool, 3> CachedSlots(bool cache_full, ArenaDraws& draws);

}  // namespace zorbel
