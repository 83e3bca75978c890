#pragma once
// Saved creatures that can fight, for the arena's tests: the keys every saved
// creature has, a picture the game decodes, and moves that end a battle soon.
#include "core/AnimalImageStatsPair.h"
#include "engine/io/Files.h"
#include "tests/support/BattleFlow.h"

#include <filesystem>
#include <string>

namespace zorbel::testing {

inline const std::string kBite = PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(high)");

inline Fighter Strong(const std::string& name, int32_t level) {
    return Fighter{.name = name, .moves = {kBite, kBite, kBite, kBite}, .level = level, .attack = 1000,
                   .accuracy = 1000, .luck = 0};
}

inline AnimalImageStatsPair SavedFighter(const Fighter& fighter, int32_t save_id) {
    AnimalImageStatsPair creature = MakeCreature(fighter);
    creature.stats.Set("Stars", "5");
    creature.stats.Set("animal_a", "cat");
    creature.stats.Set("animal_b", "dog");
    creature.mini_image_bytes =
        *engine::ReadAllBytes(std::filesystem::path(ZORBEL_SOURCE_DIR) / "assets/Images/ButtonGraphics/cat.png");
    creature.save_id = save_id;
    return creature;
}

}  // namespace zorbel::testing
