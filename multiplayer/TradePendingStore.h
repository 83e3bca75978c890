#pragma once
// What a trade has decided but not yet carried out in the saved creatures,
// kept on disk so that a crash between the decision and its end neither loses
// nor doubles a creature:
// - The creatures received and acknowledged but not yet saved. The friend
//   deletes what it gave once an acknowledgement is in, so from the moment
//   one may have gone out these creatures are kept whatever follows (the
//   friend leaving, a time-out, a crash): the commit saves them, and so does
//   the trade's end or the next start if the commit never came.
// - The creatures given away, once the trade can no longer be undone: listed
//   first, then deleted after the received are saved, so that a commit cut
//   short ends at the next start.
//
// In the persistent data folder:
//   TradePending/slot_<i>.bytes    a creature record (its picture and stats)
//   TradePending/slot_<i>.mp4      its video
//   TradePending/pending.txt       the slots kept, one index a line
//   TradePending/given.txt         the saved ids given away, one a line
// The slot list is written last, after every slot is whole: slot files without it
// are a write cut short before any acknowledgement, and are discarded.
#include "core/SavedCreatureStore.h"
#include "engine/core/Result.h"
#include "multiplayer/TradeCreatureChecks.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zorbel {

class TradePendingStore {
public:
    static constexpr int32_t slots = 3;
    using Received = std::array<std::optional<TradeCreature>, slots>;

    explicit TradePendingStore(const std::filesystem::path& data_folder);

    // Writes every received slot, then the list that makes them kept. On a
    // failure nothing is kept.
    engine::Status Keep(const Received& received);
    bool HasPending() const;
    // Lists the creatures given away (after any an earlier trade left to
    // delete): from here they are deleted by FinishInto, now or, after a
    // failure or a crash, at the next try.
    engine::Status MarkGiven(const std::vector<int32_t>& ids);
    // Saves every kept creature into the store under a new id, in slot order,
    // forgetting each once it is saved, then deletes the listed given ones;
    // the new ids. The given ones still hold their ids while the received
    // are saved, so a new id is never one of theirs. On a failure what is not
    // yet done stays on disk for the next try.
    engine::Result<std::vector<int32_t>> FinishInto(SavedCreatureStore& store);
    // Removes the files of a write cut short; kept creatures stay.
    void DiscardUnkept();
    // Forgets the kept creatures: only for a friend that refused the trade
    // before acknowledging anything, and so still holds them all.
    engine::Status Discard();

    // The slots the list "pending.txt" keeps, in its order: one index a line,
    // empty lines skipped; an error for any other line.
    static engine::Result<std::vector<int32_t>> ParseKeptSlots(std::string_view list);

private:
    std::filesystem::path RecordPath(int32_t slot) const;
    std::filesystem::path VideoPath(int32_t slot) const;
    engine::Result<std::vector<int32_t>> KeptSlots() const;
    engine::Result<std::vector<int32_t>> SaveKept(SavedCreatureStore& store);
    engine::Status DeleteGiven(SavedCreatureStore& store);

    std::filesystem::path folder_;
    std::filesystem::path list_;
    std::filesystem::path given_;
};

}  // namespace zorbel
