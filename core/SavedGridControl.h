#pragma once
// The saved creatures, on the hub's object in the game scene: the store on
// disk and its quick-facts index, the result screen's Save, and the saved
// creatures' grid as the saved view, the arena's fighter pick and the trade's
// offer show it (the ordered ids, the cache of loaded creatures, the lazy
// loader). Its topics live in SavedGridControl_<Topic>.cpp.
#include "battle/rules/CreatureStats.h"
#include "core/AnimalImageStatsPair.h"
#include "core/SavedAnimalCache.h"
#include "core/SavedCreatureStore.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

namespace zorbel {

class SavedGridControl : public engine::Component {
    ENGINE_COMPONENT(SavedGridControl, engine::Component)

public:
    static inline thread_local engine::Ref<SavedGridControl> Instance;

    // --- The saved creature store (SavedGridControl.cpp).
    using animal_quick_facts = zorbel::animal_quick_facts;
    // The player's saved creatures on disk and their quick-facts index
    // (`saved_creatures.loaded_quick_facts_`), made by InitSavedCreatures.
    SavedCreatureStore saved_creatures;
    std::string saved_animals_folder;
    std::string saved_videos_folder;
    // The creature on show was saved: its Save button does nothing more.
    bool already_pressed_save = false;

    int32_t NumSavedCreatures() const;
    // -1, logged, when the saved creatures' folder cannot be listed.
    int32_t GetNextCreatureId() const;
    engine::Status SaveCreature(std::span<const uint8_t> mini_image_bytes, const CreatureStats& stats, int32_t save_id);
    engine::Status SaveAllQuickFact_();
    void LoadAllQuickFacts();
    AnimalImageStatsPair LoadSavedAnimal(const std::string& creature_name) const;
    // The store over the World's data folder, its two folders made.
    void InitSavedCreatures();
    // The result screen's Save: the creature on show, its record, video and
    // index entry, whole or not at all, once per result.
    void PressSaveCreature();
    void ShowSlotsFullPopup();
    void ShowSaveFailedPopup();

    // --- The saved creatures' grid: its list, cache and lazy loader (SavedGridControl_List.cpp).
    enum class load_saved_context : int32_t { initial_load = 0, on_sort = 1 };
    static constexpr float saved_load_interval = 0.15f;
    // The saved grid's search phrase; "" when none.
    std::string search_phrase;
    SavedAnimalCache cached_saved_animals_;
    // Saved ids whose cells wait for their picture, each once.
    std::vector<std::string> saved_animals_to_load;

    void LoadListOfSavedCreatures(load_saved_context context);
    bool SavedAnimalInCache(const std::string& animal) const;
    std::shared_ptr<const engine::Sprite> GetSavedAnimalSprite(const std::string& animal) const;
    // The cached creature's stats; an empty map when it is not cached.
    const CreatureStats& GetSavedAnimalStats(const std::string& animal) const;
    void AddSavedAnimalToCache(const std::string& animal_name, AnimalImageStatsPair saved);
    bool AnyButtonCurrentlyUsing(const std::string& animal_name) const;
    void RemoveSavedAnimal(const std::string& animal);
    void RemoveAllSavedAnimals();
    void BumpSavedAnimalToFrontOfList(const std::string& animal);
    void ClearSavedAnimals();
    engine::Routine LoadSavedButtonGraphics();
    // A cached saved creature put on show as its tap does: its picture or
    // video, its stats as the creature on show, the header and the screen's
    // controls, then the show sound after `sfx_delay`.
    void ShowSavedCreature(const std::string& id, float sfx_delay);
    void DrawSavedCreaturesHeader();
    void ResetSavedScreen();

    static void Reflect(engine::TypeBuilder<SavedGridControl>& type);
};

}  // namespace zorbel
