// The saved creature store. Goals: listing 500 saved creatures (the folder
// listed, matched with the quick-facts index, sorted and searched) at most
// 50 ms; loading one record for the lazy loader at most 2 ms.
#include "core/CreatureRecord.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedCreatureStore.h"
#include "core/SavedList.h"
#include "engine/io/Files.h"
#include "tests/content/PictureFixtures.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace zorbel;

constexpr int kCreatures = 500;

CreatureStats Stats(int i) {
    CreatureStats stats;
    static const char* kAnimals[] = {"cat", "dog", "bobcat", "eagle", "whale", "bee", "owl", "snail"};
    stats.Set("Name", "Creature number " + std::to_string(i));
    stats.Set("Stars", std::to_string(3 + i % 10));
    stats.Set("Facts", std::string(600, 'f'));
    for (const char* grade : {"Strength", "Speed", "Intelligence", "Beauty", "Mystical"})
        stats.Set(grade, "A+ (" + std::string(80, 'e') + ")");
    for (int move = 0; move < 4; ++move) stats.Set("Move" + std::to_string(move), std::string(400, 'm'));
    stats.Set("Date Saved", "3/" + std::to_string(1 + i % 28) + "/2024 9:" + std::to_string(10 + i % 50) + ":00 AM");
    stats.Set("animal_a", kAnimals[i % 8]);
    stats.Set("animal_b", kAnimals[(i / 8) % 8]);
    stats.Set("level", std::to_string(1 + i % 7));
    return stats;
}

// A data folder with 500 saved creatures and their index, made once.
class SavedFolder {
public:
    SavedFolder() {
        store_ = SavedCreatureStore(
            {.data_folder = folder_.path(), .log = [](const std::string&) {}, .now = [] { return engine::DateTime(); }});
        (void)store_.CreateFolders();
        const std::vector<uint8_t> picture = fixtures::StripedWebP(512, 512);
        for (int i = 0; i < kCreatures; ++i) {
            const CreatureStats stats = Stats(i);
            const auto record = CreatureToBytes(picture, stats).value();
            // Plain writes: 500 synced ones would only slow the set-up.
            std::ofstream(store_.RecordPath(i), std::ios::binary)
                .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
            store_.loaded_quick_facts_.Set(QuickFactsFromStats(i, stats, {}, {}).value());
        }
        (void)store_.SaveAllQuickFact_();
    }
    SavedCreatureStore& store() { return store_; }

private:
    engine::testing::TempFolder folder_;
    SavedCreatureStore store_;
};

SavedFolder& Folder() {
    static SavedFolder folder;
    return folder;
}

// What the grid's list rebuild does: the folder listed, the index matched, sorted and searched.
void BM_ListSavedCreatures(benchmark::State& state) {
    SavedCreatureStore& store = Folder().store();
    for (auto _ : state) {
        const auto ids = ListSavedCreatureIds(store.saved_animals_folder()).value();
        auto list = BuildSavedCreatureList(ids, store.loaded_quick_facts_, "most_stars", " CAT ");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ListSavedCreatures)->Unit(benchmark::kMillisecond);

// The same with the index read from its file first, as at start-up.
void BM_ReadIndexAndListSavedCreatures(benchmark::State& state) {
    SavedCreatureStore& store = Folder().store();
    for (auto _ : state) {
        store.LoadAllQuickFacts();
        const auto ids = ListSavedCreatureIds(store.saved_animals_folder()).value();
        auto list = BuildSavedCreatureList(ids, store.loaded_quick_facts_, "oldest", "");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ReadIndexAndListSavedCreatures)->Unit(benchmark::kMillisecond);

// One step of the lazy loader: a record read and its 512 x 512 picture decoded.
void BM_LoadSavedAnimal(benchmark::State& state) {
    SavedCreatureStore& store = Folder().store();
    int i = 0;
    for (auto _ : state) {
        AnimalImageStatsPair creature = store.LoadSavedAnimal(std::to_string(i++ % kCreatures));
        benchmark::DoNotOptimize(creature.image_sprite.get());
    }
}
BENCHMARK(BM_LoadSavedAnimal)->Unit(benchmark::kMillisecond);

}  // namespace
