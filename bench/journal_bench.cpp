// Opening the journal with every pair of the shipped animals, each with its
// thumbnail: the loading and filtering passes take 30 items a frame, and no
// frame of either pass, nor of the cells reading their thumbnails after it,
// may cost more than 2 ms. Read the counters `entries`,
// `frames` and `max_frame_ms`.
#include "engine/graphics/Texture2D.h"
#include "engine/io/Files.h"
#include "engine/ui/InputField.h"
#include "framework/WindowControl.h"
#include "menus/JournalControl.h"
#include "menus/JournalIndex.h"
#include "menus/JournalNib.h"
#include "tests/support/GameWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ShippedAnimals() {
    std::vector<std::string> animals;
    const auto lines = engine::ReadAllLines(ZORBEL_SOURCE_DIR "/assets/TextFiles/all_animals.txt");
    if (!lines) return animals;
    for (const std::string& line : *lines) {
        if (const size_t open = line.find('('); open != std::string::npos) animals.push_back(line.substr(0, open));
    }
    return animals;
}

// Searchable, and every cell on show has its thumbnail.
bool Shown() {
    auto* window = zorbel::WindowControl::Instance->GetWindow(zorbel::JournalControl::center_window).get();
    engine::GameObject* search = window ? window->Find("Search") : nullptr;
    if (!search || !search->GetComponent<engine::InputField>()->interactable) return false;
    for (const zorbel::JournalNib* cell : window->GetComponentsInChildren<zorbel::JournalNib>()) {
        if (cell->thumbnail_due) return false;
    }
    return true;
}

void BM_OpenJournalWithEveryPair(benchmark::State& state) {
    zorbel::testing::GameWorld game;
    if (!game.StartUp()) {
        state.SkipWithError("the game did not start");
        return;
    }
    zorbel::JournalControl& journal = *zorbel::JournalControl::Instance;
    const std::vector<std::string> animals = ShippedAnimals();
    // Every cell on show decodes its pair's thumbnail, as after real combinations.
    const auto png = engine::Texture2D(64, 64).EncodeToPNG();
    if (!png.ok()) {
        state.SkipWithError("no thumbnail");
        return;
    }
    const engine::Bytes thumbnail = zorbel::MakeJournalThumbnail(std::vector<uint8_t>{1, 2, 3, 4}, *png);
    std::string index;
    for (size_t a = 0; a < animals.size(); ++a) {
        for (size_t b = a + 1; b < animals.size(); ++b) {
            index += zorbel::JournalLine(animals[a], animals[b], "name", 5) + "\n";
            (void)engine::WriteFileAtomic(journal.journal_folder / zorbel::JournalThumbnailName(animals[a], animals[b]),
                                          thumbnail);
        }
    }
    (void)engine::WriteFileAtomic(journal.journal_folder / zorbel::journal_index_file, index);

    int frames = 0;
    double max_frame_ms = 0;
    for (auto _ : state) {
        // Counted from the frame the screen opens in, where the loading pass starts.
        journal.DelayedGotoJournalScreen(0);
        frames = 0;
        while (!Shown() && frames < 1000) {
            const auto start = std::chrono::steady_clock::now();
            game.world().Step(1);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            max_frame_ms = std::max(max_frame_ms, took.count());
            ++frames;
        }
        state.PauseTiming();
        journal.ExitJournalScreen();
        game.world().StepSeconds(1.5);
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(journal.all_entries.size());
    state.counters["frames"] = frames;
    state.counters["max_frame_ms"] = max_frame_ms;
}
BENCHMARK(BM_OpenJournalWithEveryPair)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
