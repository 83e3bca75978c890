/*
 * Keeps the state that the arena carries from match to match: it empties the pick, builds the rank
 * table, hands out the six creature records by slot, and clears a finished match in two halves.
 * ResetVariablesPart1 clears flags and leaves a request that DestroyRemainingBattleElements later
 * carries out through ResetVariablesPart2, so the creature records last until then. Init has to
 * run before GetRankFromLevel can find a row.
 */
#include "multiplayer/ArenaControl.h"

#include "content/VideoDriverNew.h"
#include "core/MainController.h"
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/AnimatedSparkle.h"
#include "framework/LogError.h"
#include "framework/WindowControl.h"
#include "multiplayer/FighterPick.h"

#include <algorithm>
#include <span>

namespace zorbel {

// The strings are the names these members are known by outside C++, so renaming a member here does
// not rename them. ranks is left out because Init builds it from the four columns.
void ArenaControl::Reflect(engine::TypeBuilder<ArenaControl>& type) {
    type.Field("search_sparkle_cols", &ArenaControl::search_sparkle_cols)
        .Field("rank_names", &ArenaControl::rank_names)
        .Field("rank_min_levels", &ArenaControl::rank_min_levels)
        .Field("rank_max_levels", &ArenaControl::rank_max_levels)
        .Field("rank_icons", &ArenaControl::rank_icons)
        .Field("opponent_leave_quick", &ArenaControl::opponent_leave_quick)
        .Method("PressQuickMatch", &ArenaControl::PressQuickMatch)
        .Method("PressPlayWithFriendsInternet", &ArenaControl::PressPlayWithFriendsInternet)
        .Method("PressPlayWithFriendsWifi", &ArenaControl::PressPlayWithFriendsWifi)
        .Method("PressAddRemoveOnPickCompanions", &ArenaControl::PressAddRemoveOnPickCompanions)
        .Method("LaunchGameOnFightersPicked", &ArenaControl::LaunchGameOnFightersPicked)
        .Method("PressHomeOnPickCompanions", &ArenaControl::PressHomeOnPickCompanions)
        .Method("PressPlayAgainSameCreatures", &ArenaControl::PressPlayAgainSameCreatures)
        .Method("PressPlayAgainNewCreatures", &ArenaControl::PressPlayAgainNewCreatures)
        .Method("PressBackToMenuAfterMatch", &ArenaControl::PressBackToMenuAfterMatch);
}

void ArenaControl::Init() {
    added_fighters = {-1, -1, -1};
    if (engine::PlayerPrefs::GetInt("player_level", 0) == 0) engine::PlayerPrefs::SetInt("player_level", 1);
    // A row needs every column; a short column ends the table there, logged.
    ranks.clear();
    // The shortest of the three required columns sets the row count: 5 names, 4 minimum levels and
    // 5 maximum levels give 4 rows. Icons don't count here; a row past their end gets a null
    // sprite.
    const size_t rows = std::min({rank_names.size(), rank_min_levels.size(), rank_max_levels.size()});
    if (rows != rank_names.size() || rows != rank_min_levels.size() || rows != rank_max_levels.size()) {
        LogError("ERROR: the arena's rank table has columns of different lengths; " + std::to_string(rows) +
                 " rows kept");
    }
    for (size_t i = 0; i < rows; ++i) {
        ranks.push_back({rank_names[i], rank_min_levels[i], rank_max_levels[i],
                         i < rank_icons.size() ? rank_icons[i] : nullptr});
    }
}

int32_t ArenaControl::NumAddedCompanions() const { return FilledSlots(added_fighters); }

// Asking for -1 answers whether a slot is still empty, since -1 marks those.
bool ArenaControl::AddedCompanionsContains(int32_t check_id) const {
    return std::find(added_fighters.begin(), added_fighters.end(), check_id) != added_fighters.end();
}

// Both ends of a range are inclusive and row order decides overlaps: with rows 1-5 and 5-10, level
// 5 gets the first.
ArenaControl::rank ArenaControl::GetRankFromLevel(int32_t level) const {
    for (const rank& entry : ranks) {
        if (entry.min_level <= level && level <= entry.max_level) return entry;
    }
    return rank{.name = "ERROR"};
}

// Returns the record itself, so callers can fill or clear it in place. Any slot other than 0 or 1
// gives the third record.
AnimalImageStatsPair& ArenaControl::AllyData(int32_t slot) {
    return slot == 0 ? ally_0_data : slot == 1 ? ally_1_data : ally_2_data;
}

AnimalImageStatsPair& ArenaControl::EnemyData(int32_t slot) {
    return slot == 0 ? enemy_0_data : slot == 1 ? enemy_1_data : enemy_2_data;
}

// ---- Teardown: the first half when the round-over screen is left, the second when the next screen begins.

void ArenaControl::ResetVariablesPart1(bool reset_allies) {
    opponent_left = false;
    ally_1_xp_anm_complete = ally_2_xp_anm_complete = ally_3_xp_anm_complete = false;
    player_level_xp_anm_complete = false;
    must_reset_variables_part2 = true;
    // Kept in a field because the second half runs later and takes no argument.
    reset_variables_part2_reset_allies = reset_allies;
}

void ArenaControl::ResetVariablesPart2() {
    // Dropping a record frees its picture once nothing on screen shows it.
    for (int32_t slot = 0; slot < 3; ++slot) {
        EnemyData(slot) = AnimalImageStatsPair();
        // A fresh slot also puts its download count back to 0, so the next search starts with all
        // its attempts.
        received_enemy[slot] = enemy_slot();
    }
    min_search_time_elapsed = false;
    if (reset_variables_part2_reset_allies) {
        for (int32_t slot = 0; slot < 3; ++slot) AllyData(slot) = AnimalImageStatsPair();
    }
}

void ArenaControl::DestroyRemainingBattleElements() {
    if (must_reset_variables_part2) {
        ResetVariablesPart2();
        // Lowered so that a second call cannot wipe records already filled for the next match.
        must_reset_variables_part2 = false;
    }
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow("Battle - battle_area");
}

void ArenaControl::HideVideoBackground() {
    if (VideoDriverNew* videos = VideoDriverNew::Instance.get()) videos->StopVideoArenaBg();
    // ShowGradientCopies switches this background off for the lightning; here it comes back.
    if (MainController* hub = MainController::Instance.get(); hub && hub->background_gradient_img) {
        hub->background_gradient_img->gameObject().SetActive(true);
    }
}

namespace {

// The sparkles cycle through the arena's search colours.
std::span<const engine::Color> SearchSparkleColours() {
    const ArenaControl* arena = ArenaControl::Instance.get();
    // The span only views the arena's vector, so it must not be kept after the vector changes or
    // the arena is gone.
    return arena ? std::span<const engine::Color>(arena->search_sparkle_cols) : std::span<const engine::Color>();
}

}  // namespace

int32_t ArenaControl::GetRandomArenaBg() {
    // A device's first battle always takes place in the first arena.
    if (engine::PlayerPrefs::GetInt("first_volcano", 0) == 0) {
        engine::PlayerPrefs::SetInt("first_volcano", 1);
        return 0;
    }
    // The upper bound is exclusive: with arena_count at 5 the result is 0 to 4, so the first arena
    // can come up again.
    return engine::Random::Range(0, arena_count);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ArenaControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::ArenaControl);
ZORBEL_SPARKLE_PALETTE(&zorbel::SearchSparkleColours);
