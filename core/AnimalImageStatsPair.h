#pragma once
// One creature in memory: as decoded from its record, or assembled from
// downloads. Plain data; the saved-creature store reads and writes it.
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
}

namespace zorbel {

struct AnimalImageStatsPair {
    // The empty holder: no picture, no stats, not a saved creature.
    AnimalImageStatsPair() = default;
    AnimalImageStatsPair(std::shared_ptr<engine::Sprite> image_sprite_, CreatureStats stats_,
                         std::vector<uint8_t> image_bytes, int32_t save_id_)
        : image_sprite(std::move(image_sprite_)),
          stats(std::move(stats_)),
          save_id(save_id_),
          mini_image_bytes(std::move(image_bytes)) {}

    // The picture as a sprite spanning its whole texture; null for the empty
    // holder. The holder is the picture's owner: dropping it (or resetting this
    // field) frees sprite and texture once nothing on screen shows them.
    std::shared_ptr<engine::Sprite> image_sprite;
    CreatureStats stats;
    // Names the creature's saved files; -1 when it is not one of the player's
    // saved creatures, or its loading failed.
    int32_t save_id = -1;
    // The picture file (PNG or WebP) the sprite was decoded from.
    std::vector<uint8_t> mini_image_bytes;

    // Writes a saved creature back under its save id, its record and its index
    // entry (after a battle changed its level or experience); nothing for save
    // id -1. The error says why it could not.
    engine::Status Resave() const;
};

}  // namespace zorbel
