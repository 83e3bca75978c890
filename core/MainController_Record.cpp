// The hub's side of the creature record and the stats text: the operations
// the saved collection, the arena's cache and the downloads call, over the
// plain codec (core/CreatureRecord, core/StatsText). Whatever goes wrong on
// the way is the error log's, as every diagnostic of the game is.
#include "core/MainController.h"

#include "core/CreatureRecord.h"
#include "core/StatsText.h"

namespace zorbel {
namespace {

void LogRecordLine(std::string_view line) { MainController::LogError(std::string(line)); }

}  // namespace

engine::Result<std::vector<uint8_t>> MainController::CreatureToBytes(std::span<const uint8_t> mini_image_bytes,
                                                                     const CreatureStats& stats) {
    auto bytes = ::zorbel::CreatureToBytes(mini_image_bytes, stats);
    if (!bytes) LogError("ERROR: cannot write the creature: " + bytes.error().message);
    return bytes;
}

engine::Result<AnimalImageStatsPair> MainController::BytesToCreatureSynchronous(std::span<const uint8_t> bytes,
                                                                               int32_t save_id) {
    // The record's first failed read goes to the error log; the callers turn
    // the failure into the absence of a creature.
    return ::zorbel::BytesToCreatureSynchronous(bytes, save_id, LogRecordLine);
}

void MainController::ParseAndInjectStatsString(std::string_view text, CreatureStats& injectInto) {
    ::zorbel::ParseAndInjectStatsString(injectInto, text);
}

}  // namespace zorbel
