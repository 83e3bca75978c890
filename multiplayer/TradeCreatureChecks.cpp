/*
 * Turns the raw parts of a creature into a decoded TradeCreature, or into an error naming the
 * first check that failed. The stats are judged first, then packed with the picture into a record,
 * and that record is decoded again, so the creature returned is what its own record reads back as.
 * The video comes last, since its checks take the seed and animal names from the stats.
 */
#include "multiplayer/TradeCreatureChecks.h"

#include "content/ResultChecks.h"
#include "core/CreatureRecord.h"
#include "core/SavedCreatureFiles.h"
#include "engine/text/Numbers.h"

namespace zorbel {
namespace {

std::optional<std::string> StatsProblem(const CreatureStats& stats) {
    for (const char* key : {"Name", "animal_a", "animal_b", "level"}) {
        if (!stats.Contains(key)) return std::string("its stats have no \"") + key + "\"";
    }
    if (auto problem = ResultStatsProblem(stats)) return "its stats are wrong: " + *problem;
    // "level" is certain to be present by now, so only the two experience values can be missing,
    // and a missing one passes.
    for (const char* key : {"level", "curr_exp", "next_exp"}) {
        const std::string* value = stats.Find(key);
        if (value && !engine::ParseInt32(*value)) return std::string("its \"") + key + "\" is not a whole number";
    }
    return std::nullopt;
}

}  // namespace

engine::Result<TradeCreature> CheckTradeCreature(std::span<const uint8_t> img_bytes, const CreatureStats& stats,
                                                 std::span<const uint8_t> vid_bytes) {
    if (auto problem = StatsProblem(stats)) return engine::Error{*problem};
    auto record = CreatureToBytes(img_bytes, stats);
    if (!record) return engine::Error{"it does not fit a creature record: " + record.error().message};
    if (record->size() > kMaxSavedRecordBytes) return engine::Error{"its record is too large"};
    // Decoding the record decodes the picture with a creature picture's size limit.
    auto creature = BytesToCreatureSynchronous(*record, -1);
    if (!creature) return engine::Error{"its picture cannot be read: " + creature.error().message};

    const engine::Bytes video(vid_bytes.begin(), vid_bytes.end());
    const bool golden = stats.Get("Shiny") == "golden";
    // Animals "Cat" and "Dog" give "Cat x Dog".
    const std::string pair = stats.Get("animal_a") + " x " + stats.Get("animal_b");
    // Stats that name no seed for the video match none of its seeds.
    const auto seed = ExtractSeeds(stats, golden ? 3 : 2);
    const auto failures = ResultVideoFailures(video, seed ? *seed : std::string(), pair);
    // Later failures are dropped; the caller sees one reason.
    if (!failures.empty()) return engine::Error{"its video fails its checks: " + failures.front()};
    return TradeCreature{std::move(*creature), video};
}

}  // namespace zorbel
