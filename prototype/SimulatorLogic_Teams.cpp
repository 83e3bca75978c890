// The crowd prototype's two teams: their creatures, spawning under the cap
// with each team's share, the counters and the virtual size of the floor.
#include "prototype/SimulatorLogic.h"

#include "content/StatsText.h"
#include "core/CreatureRecord.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenReading.h"
#include "framework/WindowControl.h"
#include "prototype/SimulatorControl.h"
#include "prototype/SimulatorFighter.h"
#include "prototype/SimulatorFloorChunk.h"

#include <algorithm>

namespace zorbel {
namespace {

// The smaller team's least share of the cap: 0.07 of 500 is 35 fighters, however few it has left.
constexpr float kLeastShare = 0.07f;
// Counted in calls of TryAdjustVirtualMapSize.
constexpr int32_t kDeathsBetweenRecalcs = 100;

// The prototype's own copies of the sample content of its two teams.
std::string TeamFile(const std::string& animal_a, const std::string& animal_b, const char* suffix) {
    // For example "Assets/Simulator/Teams/aurora x corn (mini_2).webp"; the spaces are part of the
    // file name.
    return "Assets/Simulator/Teams/" + animal_a + " x " + animal_b + " " + suffix;
}

// A missing store comes back as an error like a failed read, so callers have one failure to
// handle.
engine::Result<std::string> ReadTeamFile(const std::string& key) {
    engine::AssetStore* store = engine::AssetStore::Current();
    if (store == nullptr) return engine::Error{"no asset store"};
    return store->ReadText(key);
}

// What differs between the teams, as pointers to members, so that one loop with this->* can serve
// both. The tag is the name of the team's object in the counter window.
struct TeamSide {
    const char* tag;
    std::string SimulatorLogic::*animal_a;
    std::string SimulatorLogic::*animal_b;
    std::shared_ptr<engine::Sprite> SimulatorLogic::*img;
    engine::Ref<engine::Text> SimulatorLogic::*counter;
};

constexpr TeamSide kSides[] = {
    {"tag", &SimulatorLogic::team_1_animal_a, &SimulatorLogic::team_1_animal_b, &SimulatorLogic::team_1_img,
     &SimulatorLogic::counter_text_1},
    {"tag-2", &SimulatorLogic::team_2_animal_a, &SimulatorLogic::team_2_animal_b, &SimulatorLogic::team_2_img,
     &SimulatorLogic::counter_text_2},
};

}  // namespace

// Both stats texts go into the same stats, the shared one first. If either is missing the result
// is an empty pair; if only the picture fails, the stats are still returned.
AnimalImageStatsPair SimulatorLogic::TempLoadDataFile(const std::string& animal_a, const std::string& animal_b) {
    CreatureStats stats;
    for (const char* text : {"(stats_SHARED_3).txt", "(stats_English).txt"}) {
        auto read = ReadTeamFile(TeamFile(animal_a, animal_b, text));
        if (!read) {
            engine::Debug::LogError("the team " + animal_a + " x " + animal_b + " has no stats: " + read.error().message);
            return {};
        }
        ParseAndInjectStatsString(stats, *read);
    }
    auto picture = ReadTeamFile(TeamFile(animal_a, animal_b, "(mini_2).webp"));
    const std::string bytes = picture ? *picture : std::string();
    // Through the creature record, so the picture is taken exactly as a saved creature's would be.
    auto record = CreatureToBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), stats);
    auto creature = record ? BytesToCreatureSynchronous(*record, -1) : engine::Result<AnimalImageStatsPair>(record.error());
    if (!creature) {
        engine::Debug::LogError("the team " + animal_a + " x " + animal_b + " has no picture: " + creature.error().message);
        // Keeps the stats without a picture, so LoadFighterData can still read the team's skills
        // and moves.
        return AnimalImageStatsPair(nullptr, stats, {}, -1);
    }
    return std::move(*creature);
}

// Runs the whole load, stats included, so a team whose stats are missing gets the empty pair's
// sprite.
std::shared_ptr<engine::Sprite> SimulatorLogic::TempLoadImage(const std::string& animal_a, const std::string& animal_b) {
    return TempLoadDataFile(animal_a, animal_b).image_sprite;
}

// The order matters: TrySpawn hands each fighter its team's names and picture, and compares the
// remains with the spawned count, so all of these must be set before the first spawn.
void SimulatorLogic::CreateFighters() {
    team_1_animal_a = "aurora";
    team_1_animal_b = "corn";
    team_2_animal_a = "dragon";
    team_2_animal_b = "crow";
    for (const TeamSide& side : kSides) {
        const std::string& a = this->*side.animal_a;
        const std::string& b = this->*side.animal_b;
        AnimalImageStatsPair creature = TempLoadDataFile(a, b);
        this->*side.img = creature.image_sprite;
        fighter_data[a + " x " + b] = LoadFighterData(creature);
    }
    // Both totals are set before either team spawns, because TeamCap weighs one against the other.
    // With team 2 still at 0, team 1 would get 465 places instead of its fair share.
    team_1_remains = n_fighters_team_1;
    team_2_remains = n_fighters_team_2;
    // Stops at the first refusal, normally when the cap is reached: with 1000 fighters on each
    // side, 250 of each are placed and the others wait.
    for (int32_t i = 0; i < n_fighters_team_1 && TrySpawn(1, false); ++i) {}
    for (int32_t i = 0; i < n_fighters_team_2 && TrySpawn(2, false); ++i) {}

    WindowControl* windows = WindowControl::Instance.get();
    // A missing window, tag or child only leaves its pointer null; the battle runs on and
    // RedrawCounts passes over a null counter.
    engine::GameObject* counters = windows ? windows->GetWindow(SimulatorControl::kCounterWindow).get() : nullptr;
    for (const TeamSide& side : kSides) {
        engine::GameObject* tag = counters ? counters->Find(side.tag) : nullptr;
        engine::GameObject* counter = tag ? tag->Find("counter") : nullptr;
        engine::GameObject* animal = tag ? tag->Find("animal") : nullptr;
        this->*side.counter = counter ? counter->GetComponent<engine::Text>() : nullptr;
        if (engine::Image* picture = animal ? animal->GetComponent<engine::Image>() : nullptr)
            picture->sprite = this->*side.img;
        // The count reads with the team it counts, which only its picture shows.
        if (tag) {
            engine::ScreenReading& reading = engine::ScreenReading::On(*tag);
            reading.label = this->*side.animal_a + " + " + this->*side.animal_b;
            reading.line = true;
        }
    }
    RedrawCounts();
}

int32_t* SimulatorLogic::RemainsOf(int32_t team_id) {
    return team_id == 1 ? &team_1_remains : team_id == 2 ? &team_2_remains : nullptr;
}

int32_t* SimulatorLogic::SpawnedOf(int32_t team_id) {
    return team_id == 1 ? &team_1_spawned : team_id == 2 ? &team_2_spawned : nullptr;
}

// Shares max_allowed_creatures by the fighters each team has left, waiting ones included: 25
// against 75 gives caps of 125 and 375. The caps shift as fighters die.
int32_t SimulatorLogic::TeamCap(int32_t team_id) const {
    if (team_id != 1 && team_id != 2) return 0;
    // In single precision: 1 against 99 gives caps of 35 and 465.
    const int32_t a = team_1_remains, b = team_2_remains;
    // Equal teams keep these halves. That covers 0 against 0 too, so the divisions below are not
    // reached with a total of 0.
    float s1 = 0.5f, s2 = 0.5f;
    const float total = static_cast<float>(a + b);
    if (a < b) {
        s1 = std::max(static_cast<float>(a) / total, kLeastShare);
        s2 = 1.0f - s1;
    } else if (b < a) {
        s2 = std::max(static_cast<float>(b) / total, kLeastShare);
        s1 = 1.0f - s2;
    }
    const float share = team_id == 1 ? s1 : s2;
    // The cast rounds down, so the two caps may add up to less than the maximum: 1 against 2 gives
    // 166 and 333.
    return std::max(static_cast<int32_t>(share * static_cast<float>(max_allowed_creatures)), 1);
}

// Places one waiting fighter of the team and returns whether it did. The spawned count rises only
// at the end, so a failed attempt uses up no place.
bool SimulatorLogic::TrySpawn(int32_t team_id, bool off_screen) {
    int32_t* remains = RemainsOf(team_id);
    int32_t* spawned = SpawnedOf(team_id);
    // Remains includes the fighters on the floor, so equal counts mean that nobody is waiting.
    // RemainsOf and SpawnedOf give null for the same ids, so one null test covers both.
    if (remains == nullptr || *remains == *spawned) return false;
    if (*spawned >= TeamCap(team_id)) return false;

    int32_t x = 0, z = 0;
    if (off_screen && !out_of_view_chunks.empty()) {
        const auto& drawn = out_of_view_chunks[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(out_of_view_chunks.size())))];
        const SimulatorFloorChunk* chunk = drawn.get();
        // A random unit inside the drawn chunk: chunk 3 at width 5 starts at 15. A chunk that no
        // longer exists counts as chunk 0.
        x = (chunk ? chunk->curr_chunk_x : 0) * chunk_width + engine::Random::Range(0, chunk_width);
        z = (chunk ? chunk->curr_chunk_z : 0) * chunk_width + engine::Random::Range(0, chunk_width);
    } else {
        x = engine::Random::Range(0, map_w_units);
        z = engine::Random::Range(0, map_w_units);
    }
    if (!simulator_fighter_template || simulator_fighter_template->root() == nullptr) {
        engine::Debug::LogError("the simulator has no fighter template");
        return false;
    }
    engine::GameObject& copy = engine::Instantiate(*simulator_fighter_template->root(), &gameObject());
    copy.SetActive(true);
    auto* fighter = copy.GetComponent<SimulatorFighter>();
    if (fighter == nullptr) {
        engine::Debug::LogError("the simulator's fighter template has no SimulatorFighter");
        // The copy is already in the scene by now, so it has to be removed or it would stay behind
        // uncounted.
        engine::Destroy(copy);
        return false;
    }
    const bool first = team_id == 1;
    fighter->Init(first ? team_1_animal_a : team_2_animal_a, first ? team_1_animal_b : team_2_animal_b,
                  first ? team_1_img : team_2_img, team_id, x, z, "");
    ++*spawned;
    return true;
}

// Shows the fighters not yet dead, so those still waiting to spawn are counted too.
void SimulatorLogic::RedrawCounts() {
    if (engine::Text* text = counter_text_1.get()) text->SetText(std::to_string(team_1_remains));
    if (engine::Text* text = counter_text_2.get()) text->SetText(std::to_string(team_2_remains));
}

// Finds the smallest odd square of map copies that holds n fighters at max_allowed_creatures each,
// and returns its reach from the middle. With 500 per copy, up to 500 gives 0, up to 4500 (3 by 3)
// gives 1 and up to 12500 (5 by 5) gives 2. The 64-bit side keeps the product from overflowing.
int32_t SimulatorLogic::CalculateVirtualWidth(int32_t n) {
    int32_t count = 0;
    for (int64_t a = 1; a * a * max_allowed_creatures < n; a += 2) ++count;
    return count;
}

// Recalculates on the first call and then on every hundredth after it: the counter is set to 100
// and lowered at once to 99.
void SimulatorLogic::TryAdjustVirtualMapSize() {
    if (deaths_until_recalc_virtual_map_size == 0) {
        const int32_t w = CalculateVirtualWidth(team_1_remains + team_2_remains);
        if (w != max_virtual_w) {
            max_virtual_w = w;
            // Moves one copy towards the home copy, from 2 to 1 or from -2 to -1; 0 stays.
            if (virtual_x != 0) virtual_x += virtual_x > 0 ? -1 : 1;
            if (virtual_z != 0) virtual_z += virtual_z > 0 ? -1 : 1;
            engine::Debug::Log("max_virtual_w changed (" + std::to_string(w) + ")");
        }
        deaths_until_recalc_virtual_map_size = kDeathsBetweenRecalcs;
    }
    --deaths_until_recalc_virtual_map_size;
}

}  // namespace zorbel
