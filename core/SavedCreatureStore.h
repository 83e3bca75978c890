#pragma once
// The player's saved creatures on disk, under the persistent data folder:
//   SavedAnimals/creature_<id>.bytes      one creature record each
//   SavedAnimals_Vid/creature_<id>.mp4    its result video
//   quick_facts2.txt                      the quick-facts index
// Plain code over files: the hub owns one store and its Save button, the
// lists and the battles call through it. Every file goes through the
// engine's atomic write, and a record is written before its index entry, so a
// crash at any moment leaves the old state or the new one, never half a file;
// a record left without its entry by a crash gets one back at the next start.
#include "core/AnimalImageStatsPair.h"
#include "core/QuickFacts.h"
#include "engine/core/Result.h"
#include "engine/text/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace zorbel {

class SavedCreatureStore {
public:
    struct Options {
        std::filesystem::path data_folder;
        // Developer diagnostics; the hub passes its error log.
        LogLine log;
        // The local time of day that dates a save; the World's clock by default.
        std::function<engine::DateTime()> now;
    };

    SavedCreatureStore() = default;
    explicit SavedCreatureStore(Options options);

    const std::filesystem::path& saved_animals_folder() const { return saved_animals_folder_; }
    const std::filesystem::path& saved_videos_folder() const { return saved_videos_folder_; }
    const std::filesystem::path& quick_facts_file() const { return quick_facts_file_; }
    std::filesystem::path RecordPath(int32_t id) const;
    std::filesystem::path VideoPath(int32_t id) const;

    // The in-memory index, in the order its entries were read or added.
    QuickFactsIndex loaded_quick_facts_;

    // Creates the two folders when they are missing.
    engine::Status CreateFolders() const;

    // Saved creature files (SavedCreatureIdOf): what counts toward the limit.
    int32_t NumSavedCreatures() const;
    // One more than the largest saved id, 0 when there is none.
    engine::Result<int32_t> GetNextCreatureId() const;

    // Writes the creature's record under `save_id` (replacing one of that id),
    // then its index entry and the index file. The stats are checked first
    // (QuickFactsFromStats), so a creature the index cannot hold writes nothing.
    engine::Status SaveCreature(std::span<const uint8_t> mini_image_bytes, const CreatureStats& stats, int32_t save_id);
    // A new creature under the next id with a copy of its video, whole or
    // nothing: on any failure what this save wrote is removed and the index is
    // as it was. Returns the new id.
    engine::Result<int32_t> SaveNewCreature(std::span<const uint8_t> mini_image_bytes, const CreatureStats& stats,
                                            const std::filesystem::path& video);
    // Removes the creature's record, video and index entry; a missing file is no error.
    engine::Status DeleteSavedCreature(int32_t id);

    // Rewrites the index file from `loaded_quick_facts_`.
    engine::Status SaveAllQuickFact_() const;
    // Reads the index file into `loaded_quick_facts_` (ReadQuickFacts), then
    // gives every record file without an entry one rebuilt from its record,
    // and writes the index file back when it no longer says what the index
    // holds (entries rebuilt, damaged ones skipped).
    void LoadAllQuickFacts();

    // The creature named by its id in decimal. A missing, unreadable or
    // undecodable file gives the empty holder (save id -1), logged when the
    // file is there.
    AnimalImageStatsPair LoadSavedAnimal(const std::string& creature_name) const;

private:
    void Log(const std::string& line) const;
    LogLine Logger() const;
    engine::DateTime Now() const;
    void RebuildMissingEntries();

    std::filesystem::path saved_animals_folder_;
    std::filesystem::path saved_videos_folder_;
    std::filesystem::path quick_facts_file_;
    LogLine log_;
    std::function<engine::DateTime()> now_;
};

}  // namespace zorbel
