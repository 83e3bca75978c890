#pragma once
// What a creature must be to cross a trade: the checks a device runs on a
// creature it receives before it acknowledges it, and on one it offers before
// it sends anything, so that both devices agree on what may be kept. Plain
// functions over the record's parts.
#include "battle/rules/CreatureStats.h"
#include "core/AnimalImageStatsPair.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zorbel {

// A creature that passed the checks: the decoded creature (save id -1) and its video.
struct TradeCreature {
    AnimalImageStatsPair creature;
    std::vector<uint8_t> video;
};

// The creature from its parts, or why it cannot be saved: its stats hold
// "Name", "animal_a", "animal_b" and "seeds", with "Stars" (1 to 22) and
// "level" as whole numbers and "curr_exp" and "next_exp" too when present; its
// picture and texts fit a creature record and the picture decodes within a
// creature picture's size; its video passes the result video's checks against
// the seed its kind uses (the golden one for a golden creature).
engine::Result<TradeCreature> CheckTradeCreature(std::span<const uint8_t> img_bytes, const CreatureStats& stats,
                                                 std::span<const uint8_t> vid_bytes);

}  // namespace zorbel
