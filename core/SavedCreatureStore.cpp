/*
 * Keeps creature records, their videos and a text index of quick facts in step on disk. A save
 * prepares and checks its data in memory, writes the files, then updates the in-memory index and
 * rewrites the whole index file from it. The record files are the authority: ids and counts come
 * from listing them, and index entries that are missing at loading are rebuilt from them. Until
 * LoadAllQuickFacts has run, the in-memory index lacks the entries on disk, and a save would write
 * the index file without them.
 */
#include "core/SavedCreatureStore.h"

#include "content/WebPTextureLoader.h"
#include "core/CreatureRecord.h"
#include "core/SavedCreatureFiles.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/text/Text.h"
#include "framework/LogError.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace zorbel {

namespace fs = std::filesystem;

SavedCreatureStore::SavedCreatureStore(Options options)
    : saved_animals_folder_(options.data_folder / "SavedAnimals"),
      saved_videos_folder_(options.data_folder / "SavedAnimals_Vid"),
      quick_facts_file_(options.data_folder / "quick_facts2.txt"),
      log_(std::move(options.log)),
      now_(std::move(options.now)) {}

fs::path SavedCreatureStore::RecordPath(int32_t id) const { return saved_animals_folder_ / SavedCreatureFileName(id); }

fs::path SavedCreatureStore::VideoPath(int32_t id) const { return saved_videos_folder_ / SavedVideoFileName(id); }

void SavedCreatureStore::Log(const std::string& line) const {
    if (log_) {
        log_(line);
    } else {
        LogError(line);
    }
}

LogLine SavedCreatureStore::Logger() const {
    // The returned function holds a bare pointer to this store, so it must not outlive or be kept
    // past a move of the store; here it is only handed to calls made on the spot.
    return [this](const std::string& line) { Log(line); };
}

engine::DateTime SavedCreatureStore::Now() const { return now_ ? now_() : engine::Time::LocalNowDateTime(); }

engine::Status SavedCreatureStore::CreateFolders() const {
    for (const fs::path* folder : {&saved_animals_folder_, &saved_videos_folder_}) {
        ZORBEL_TRY(engine::CreateDirectories(*folder));
    }
    return {};
}

// ---------------------------------------------------------------- ids

int32_t SavedCreatureStore::NumSavedCreatures() const {
    auto ids = ListSavedCreatureIds(saved_animals_folder_);
    // A failed listing counts as 0 here. SaveNewCreature lists the folder again for its id and
    // returns the error if that fails too.
    if (!ids) {
        Log("ERROR: cannot count the saved creatures: " + ids.error().message);
        return 0;
    }
    return static_cast<int32_t>(ids->size());
}

engine::Result<int32_t> SavedCreatureStore::GetNextCreatureId() const {
    ZORBEL_TRY_ASSIGN(auto ids, ListSavedCreatureIds(saved_animals_folder_));
    if (ids.empty()) return 0;
    // Gaps are not filled: ids 0, 3 and 7 give 8. Once 7 is deleted, the next id is 4.
    const int32_t largest = *std::max_element(ids.begin(), ids.end());
    // Adding one to the largest int32 would overflow, which is undefined for signed numbers.
    if (largest == std::numeric_limits<int32_t>::max()) return engine::Error{"no saved id is left above " + std::to_string(largest)};
    return largest + 1;
}

// ---------------------------------------------------------------- saving

namespace {

// What a save writes, made and checked before anything touches the disk.
struct PreparedSave {
    animal_quick_facts facts;
    std::vector<uint8_t> record;
};

// Runs the checks that need no disk, in order: id, quick facts, picture format, record, size. The
// first failure ends the save with the files and the index untouched.
engine::Result<PreparedSave> Prepare(std::span<const uint8_t> picture, const CreatureStats& stats, int32_t id,
                                     const engine::DateTime& now, const LogLine& log) {
    if (id < 0) return engine::Error{"a saved id is never negative, not " + std::to_string(id)};
    ZORBEL_TRY_ASSIGN(auto facts, QuickFactsFromStats(id, stats, now, log));
    // A record whose picture is neither PNG nor WebP could never be loaded again.
    if (WebPTextureLoader::DetectImageFormat(picture) == WebPTextureLoader::ImageFormat::Unknown)
        return engine::Error{"the creature's picture is neither PNG nor WebP"};
    ZORBEL_TRY_ASSIGN(auto record, CreatureToBytes(picture, stats));
    // The same limit ReadRecordFile applies, so a record too large to be read back is never
    // written.
    if (record.size() > kMaxSavedRecordBytes)
        return engine::Error{"the creature's record of " + std::to_string(record.size()) + " bytes is too large"};
    return PreparedSave{std::move(facts), std::move(record)};
}

}  // namespace

// Unlike SaveNewCreature this does not roll back: when the index file cannot be written, the new
// record and the in-memory entry stay and the caller gets the error.
engine::Status SavedCreatureStore::SaveCreature(std::span<const uint8_t> mini_image_bytes, const CreatureStats& stats,
                                                int32_t save_id) {
    ZORBEL_TRY_ASSIGN(auto prepared, Prepare(mini_image_bytes, stats, save_id, Now(), Logger()));
    ZORBEL_TRY(engine::WriteFileAtomic(RecordPath(save_id), prepared.record));
    // The index file is written from memory as a whole, so the entry must be set before the call
    // below.
    loaded_quick_facts_.Set(std::move(prepared.facts));
    return SaveAllQuickFact_();
}

engine::Result<int32_t> SavedCreatureStore::SaveNewCreature(std::span<const uint8_t> mini_image_bytes,
                                                            const CreatureStats& stats, const fs::path& video) {
    ZORBEL_TRY_ASSIGN(auto id, GetNextCreatureId());
    ZORBEL_TRY_ASSIGN(auto prepared, Prepare(mini_image_bytes, stats, id, Now(), Logger()));

    // The video goes first: a crash after it leaves only a video under an id
    // that no record holds, which the next save of that id overwrites. The id
    // is new, so a file already there is a stale one and is replaced.
    ZORBEL_TRY(engine::CopyFile(video, VideoPath(id)));
    // Takes back both files and the in-memory entry, whichever step failed. A file that will not
    // go is only logged, so the caller still receives the error that stopped the save.
    auto undo = [&](const engine::Error& error) -> engine::Result<int32_t> {
        loaded_quick_facts_.Remove(id);
        for (const fs::path& written : {RecordPath(id), VideoPath(id)}) {
            if (engine::Status removed = engine::DeleteFile(written); !removed) Log("ERROR: " + removed.error().message);
        }
        return error;
    };
    if (engine::Status written = engine::WriteFileAtomic(RecordPath(id), prepared.record); !written) {
        return undo(written.error());
    }
    loaded_quick_facts_.Set(std::move(prepared.facts));
    // The new entry is already in memory here, so a failed index write must go through undo as
    // well, or the index would name a creature whose files are gone.
    if (engine::Status indexed = SaveAllQuickFact_(); !indexed) return undo(indexed.error());
    return id;
}

engine::Status SavedCreatureStore::DeleteSavedCreature(int32_t id) {
    engine::Status result;
    for (const fs::path& file : {RecordPath(id), VideoPath(id)}) {
        // Goes on after a failure so that one stuck file does not keep the rest; only the first
        // error is kept for the caller.
        if (engine::Status removed = engine::DeleteFile(file); !removed && result) result = removed;
    }
    // The index file is rewritten only when an entry really went; deleting an id the index does
    // not hold leaves that file alone.
    if (loaded_quick_facts_.Remove(id)) {
        if (engine::Status written = SaveAllQuickFact_(); !written && result) result = written;
    }
    return result;
}

// ---------------------------------------------------------------- the index

engine::Status SavedCreatureStore::SaveAllQuickFact_() const {
    return engine::WriteFileAtomic(quick_facts_file_, WriteQuickFacts(loaded_quick_facts_));
}

void SavedCreatureStore::LoadAllQuickFacts() {
    // Cleared first, so an index file that is missing or unreadable leaves an empty index, which
    // the rebuild below fills from the records.
    loaded_quick_facts_.clear();
    std::optional<std::string> on_disk;
    if (engine::FileExists(quick_facts_file_)) {
        auto text = engine::ReadAllText(quick_facts_file_);
        if (text) {
            loaded_quick_facts_ = ReadQuickFacts(engine::SplitLines(*text), Now(), Logger());
            on_disk = std::move(*text);
        } else {
            Log("ERROR: cannot read the quick facts: " + text.error().message);
        }
    }
    RebuildMissingEntries();
    // Entries rebuilt, or skipped as damaged, leave the file out of step with
    // the index: written back now, a crash before the next save cannot undo
    // the mending, and the next start reads it without a word.
    const std::string in_memory = WriteQuickFacts(loaded_quick_facts_);
    // With the old text at hand, any difference from what would be written now causes a rewrite.
    // Without it, because the file was missing or unreadable, the index is written only if it has
    // entries, so a first start with no creatures creates no file.
    if (on_disk ? *on_disk == in_memory : loaded_quick_facts_.empty()) return;
    if (engine::Status written = SaveAllQuickFact_(); !written) {
        Log("ERROR: cannot write the mended quick facts: " + written.error().message);
    }
}

namespace {

engine::Result<std::vector<uint8_t>> ReadRecordFile(const fs::path& path) {
    std::error_code ec;
    // The size is asked before reading, so an oversized file is never pulled into memory. The
    // error code form reports failure without throwing.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return engine::Error{"cannot read " + path.string() + ": " + ec.message()};
    if (size > kMaxSavedRecordBytes)
        return engine::Error{path.string() + " holds " + std::to_string(size) + " bytes, more than a creature record"};
    return engine::ReadAllBytes(path);
}

}  // namespace

void SavedCreatureStore::RebuildMissingEntries() {
    auto ids = ListSavedCreatureIds(saved_animals_folder_);
    if (!ids) {
        Log("ERROR: cannot list the saved creatures: " + ids.error().message);
        return;
    }
    // Taken once, so all entries rebuilt in this run get the same time.
    const engine::DateTime now = Now();
    for (int32_t id : *ids) {
        if (loaded_quick_facts_.Contains(id)) continue;
        auto bytes = ReadRecordFile(RecordPath(id));
        // Each stage passes on the error of the one before: a file that cannot be read gives a
        // failed record, then failed facts. The single check below therefore covers all three
        // stages and logs the first cause.
        auto record = bytes ? ReadCreatureRecord(*bytes) : engine::Result<CreatureRecord>(bytes.error());
        auto facts = record ? QuickFactsFromStats(id, record->stats, now, Logger())
                            : engine::Result<animal_quick_facts>(record.error());
        if (!facts) {
            Log("ERROR: saved creature " + std::to_string(id) + " has no quick facts and none can be made: " +
                facts.error().message);
            // One damaged record does not stop the others from being rebuilt. Its file stays, so
            // it still counts as a saved creature and is tried again at the next load.
            continue;
        }
        loaded_quick_facts_.TryAdd(std::move(*facts));
        Log("quick facts of saved creature " + std::to_string(id) + " rebuilt from its record");
    }
}

// ---------------------------------------------------------------- loading

AnimalImageStatsPair SavedCreatureStore::LoadSavedAnimal(const std::string& creature_name) const {
    const auto id = ParseSavedId(creature_name);
    if (!id) {
        Log("ERROR: \"" + creature_name + "\" is not a saved creature id");
        return {};
    }
    const fs::path path = RecordPath(*id);
    // A missing file returns without a log line, unlike one that is there but cannot be read or
    // decoded.
    if (!engine::FileExists(path)) return {};
    auto bytes = ReadRecordFile(path);
    if (!bytes) {
        Log("ERROR: " + bytes.error().message);
        return {};
    }
    auto creature = BytesToCreatureSynchronous(*bytes, *id, [this](std::string_view line) { Log(std::string(line)); });
    if (!creature) {
        Log("ERROR: saved creature " + creature_name + " does not load: " + creature.error().message);
        return {};
    }
    return std::move(*creature);
}

}  // namespace zorbel
