// The saved creature store as the hub offers it to every screen: the start-up
// that opens it and the store's operations under their own names.
#include "core/MainController.h"

#include "core/LogError.h"
#include "engine/core/World.h"

namespace zorbel {

void MainController::InitSavedCreatures() {
    // The log function captures nothing and reaches the log through a static call, so the store
    // holds no pointer back to this hub.
    saved_creatures = SavedCreatureStore({.data_folder = engine::World::Current().dataFolder(),
                                          .log = [](const std::string& line) { MainController::LogError(line); }});
    // Both folder strings are copies taken from the store just assigned, so they must be read
    // after it and refreshed whenever the store is replaced.
    saved_animals_folder = saved_creatures.saved_animals_folder().string();
    saved_videos_folder = saved_creatures.saved_videos_folder().string();
    // A failure to create the folders is only logged, and start-up goes on.
    if (engine::Status made = saved_creatures.CreateFolders(); !made) LogError("ERROR: " + made.error().message);
}

int32_t MainController::NumSavedCreatures() const { return saved_creatures.NumSavedCreatures(); }

// Turns a failed lookup into a log line and -1, so a caller must test for -1 before using the id.
int32_t MainController::GetNextCreatureId() const {
    auto id = saved_creatures.GetNextCreatureId();
    if (!id) {
        LogError("ERROR: no id for the next saved creature: " + id.error().message);
        return -1;
    }
    return *id;
}

engine::Status MainController::SaveCreature(std::span<const uint8_t> mini_image_bytes, const CreatureStats& stats,
                                            int32_t save_id) {
    // The status goes back as it is and nothing is logged here, so the caller has to look at it.
    return saved_creatures.SaveCreature(mini_image_bytes, stats, save_id);
}

engine::Status MainController::SaveAllQuickFact_() { return saved_creatures.SaveAllQuickFact_(); }

void MainController::LoadAllQuickFacts() { saved_creatures.LoadAllQuickFacts(); }

AnimalImageStatsPair MainController::LoadSavedAnimal(const std::string& creature_name) const {
    return saved_creatures.LoadSavedAnimal(creature_name);
}

}  // namespace zorbel
