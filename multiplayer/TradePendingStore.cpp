/*
 * Carries a trade across a crash by using the existence of two list files as its state. Keep
 * writes the slot files and then the pending list, and MarkGiven writes the given list. FinishInto
 * works through both, removing each list only when its work is done, so a call that stopped early
 * can simply be repeated. Discard and DiscardUnkept drop slot files instead, and neither touches
 * the given list.
 */
#include "multiplayer/TradePendingStore.h"

#include "core/CreatureRecord.h"
#include "engine/io/Files.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <limits>
#include <string>

namespace zorbel {

namespace fs = std::filesystem;

// Both list paths are built from folder_, so folder_ must stay declared before them in the class.
// The folder itself is created only by Keep and MarkGiven.
TradePendingStore::TradePendingStore(const fs::path& data_folder)
    : folder_(data_folder / "TradePending"), list_(folder_ / "pending.txt"), given_(folder_ / "given.txt") {}

fs::path TradePendingStore::RecordPath(int32_t slot) const { return folder_ / ("slot_" + std::to_string(slot) + ".bytes"); }

fs::path TradePendingStore::VideoPath(int32_t slot) const { return folder_ / ("slot_" + std::to_string(slot) + ".mp4"); }

engine::Status TradePendingStore::Keep(const Received& received) {
    // The slot files of creatures still kept must not be overwritten.
    if (HasPending()) return engine::Error{"creatures of an earlier trade are still to be saved"};
    ZORBEL_TRY(engine::CreateDirectories(folder_));
    std::string list;
    for (int32_t slot = 0; slot < slots; ++slot) {
        // A skipped slot keeps its number free: with slots 0 and 2 received, the list reads "0"
        // and "2", and each number still leads to its own files.
        if (!received[slot]) continue;
        const AnimalImageStatsPair& creature = received[slot]->creature;
        ZORBEL_TRY_ASSIGN(auto record, CreatureToBytes(creature.mini_image_bytes, creature.stats));
        ZORBEL_TRY(engine::WriteFileAtomic(RecordPath(slot), record));
        ZORBEL_TRY(engine::WriteFileAtomic(VideoPath(slot), received[slot]->video));
        list += std::to_string(slot) + "\n";
    }
    // With no slot received the list is written empty, and HasPending is still true until SaveKept
    // finds nothing to save and deletes it.
    return engine::WriteFileAtomic(list_, list);
}

bool TradePendingStore::HasPending() const { return engine::FileExists(list_); }

namespace {

// The whole numbers of the list `name`, one a line, each in [low, high];
// empty lines are skipped.
engine::Result<std::vector<int32_t>> ParseNumberList(std::string_view list, const char* name, int32_t low, int32_t high) {
    std::vector<int32_t> numbers;
    for (const std::string& line : engine::SplitLines(list)) {
        if (line.empty()) continue;
        auto number = engine::ParseInt32(line);
        // One bad line refuses the whole list instead of skipping a creature. With 3 slots the
        // pending list takes 0 to 2, so "3" is an error.
        if (!number || *number < low || *number > high) {
            return engine::Error{std::string("the trade's ") + name + " is damaged: \"" + line + "\""};
        }
        numbers.push_back(*number);
    }
    return numbers;
}

engine::Result<std::vector<int32_t>> ReadNumberList(const fs::path& file, const char* name, int32_t low, int32_t high) {
    ZORBEL_TRY_ASSIGN(auto list, engine::ReadAllText(file));
    return ParseNumberList(list, name, low, high);
}

}  // namespace

engine::Result<std::vector<int32_t>> TradePendingStore::KeptSlots() const {
    return ReadNumberList(list_, "pending list", 0, slots - 1);
}

engine::Result<std::vector<int32_t>> TradePendingStore::ParseKeptSlots(std::string_view list) {
    return ParseNumberList(list, "pending list", 0, slots - 1);
}

engine::Status TradePendingStore::MarkGiven(const std::vector<int32_t>& ids) {
    if (ids.empty()) return {};
    ZORBEL_TRY(engine::CreateDirectories(folder_));
    std::string list;
    // Those of an earlier trade whose deletion was cut short stay listed: this
    // trade's acknowledgements are already sent, so refusing now would leave
    // its creatures on both devices.
    if (engine::FileExists(given_)) {
        // A damaged earlier list returns its error here, before anything is written, so the file
        // stays as it was.
        ZORBEL_TRY_ASSIGN(auto earlier, ReadNumberList(given_, "list of given creatures", 0, std::numeric_limits<int32_t>::max()));
        for (int32_t id : earlier) list += std::to_string(id) + "\n";
    }
    for (int32_t id : ids) list += std::to_string(id) + "\n";
    // Replaces the file with old and new ids together: 4 and 9 left over plus a new 12 give 4, 9,
    // 12. Repeated ids are not merged.
    return engine::WriteFileAtomic(given_, list);
}

engine::Result<std::vector<int32_t>> TradePendingStore::FinishInto(SavedCreatureStore& store) {
    auto ids = SaveKept(store);
    // An error here returns before DeleteGiven, so no given creature is deleted while a received
    // one is still unsaved.
    ZORBEL_TRY(ids);
    ZORBEL_TRY(DeleteGiven(store));
    return ids;
}

engine::Status TradePendingStore::DeleteGiven(SavedCreatureStore& store) {
    if (!engine::FileExists(given_)) return {};
    ZORBEL_TRY_ASSIGN(auto ids, ReadNumberList(given_, "list of given creatures", 0, std::numeric_limits<int32_t>::max()));
    // The list is not shortened along the way: after a stop partway, the next try starts again
    // from the first id, including those already deleted.
    for (int32_t id : ids) {
        if (engine::Status deleted = store.DeleteSavedCreature(id); !deleted) {
            return engine::Error{"deleting given creature " + std::to_string(id) + ": " + deleted.error().message};
        }
    }
    return engine::DeleteFile(given_);
}

// Returns only the ids saved by this call. If an earlier try saved slot 0 of 0, 1 and 2 and then
// failed, the next returns two ids.
engine::Result<std::vector<int32_t>> TradePendingStore::SaveKept(SavedCreatureStore& store) {
    std::vector<int32_t> ids;
    if (!HasPending()) return ids;
    ZORBEL_TRY_ASSIGN(auto kept, KeptSlots());
    for (int32_t slot : kept) {
        // A slot saved already by an earlier try has lost its record.
        if (!engine::FileExists(RecordPath(slot))) continue;
        ZORBEL_TRY_ASSIGN(auto bytes, engine::ReadAllBytes(RecordPath(slot)));
        auto record = ReadCreatureRecord(bytes);
        if (!record) return engine::Error{"a pending creature of the trade cannot be read: " + record.error().message};
        ZORBEL_TRY_ASSIGN(auto id, store.SaveNewCreature(record->picture, record->stats, VideoPath(slot)));
        ids.push_back(id);
        // The record goes first: it is what marks the slot as still to save.
        for (const fs::path& file : {RecordPath(slot), VideoPath(slot)}) {
            // If the video's deletion fails, the next try skips this slot because its record is
            // gone, and the video stays until DiscardUnkept removes it.
            ZORBEL_TRY(engine::DeleteFile(file));
        }
    }
    // Deleted last, so every earlier return leaves HasPending true and the remaining slots listed.
    ZORBEL_TRY(engine::DeleteFile(list_));
    return ids;
}

engine::Status TradePendingStore::Discard() {
    // Must come first: DiscardUnkept does nothing while the list exists. If this deletion fails,
    // the slot files are left whole.
    ZORBEL_TRY(engine::DeleteFile(list_));
    DiscardUnkept();
    return {};
}

void TradePendingStore::DiscardUnkept() {
    if (HasPending()) return;
    // Without a list nothing tells which slots were written, so all are tried and a failed
    // deletion is ignored.
    for (int32_t slot = 0; slot < slots; ++slot) {
        (void)engine::DeleteFile(RecordPath(slot));
        (void)engine::DeleteFile(VideoPath(slot));
    }
}

}  // namespace zorbel
