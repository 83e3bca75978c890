#pragma once
// The arena: its screens and the fighter pick (ArenaControl_Screens.cpp), the
// generated opponent and its cache (ArenaControl_Opponents.cpp), the match
// start (ArenaControl_Battle.cpp) and the round-over screen with its
// experience (ArenaControl_RoundOver.cpp). Start-up binds its Instance.
//
// The match record below is what a battle is entered with: the arena (a
// generated opponent) and the friends match (a friend's team) fill it, then
// start the battle through BeginBotBattle or BeginBattleGeneric, which run
// the match start (BeginBattleRoutine), which has the battle build its windows
// from the record (multiplayer/ArenaBattle.h).
#include "core/AnimalImageStatsPair.h"
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/Files.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "multiplayer/ArenaDraws.h"
#include "multiplayer/GeneratedOpponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace zorbel {

class ArenaControl : public engine::Component {
    ENGINE_COMPONENT(ArenaControl, engine::Component)

public:
    struct rank {
        std::string name;
        int32_t min_level = 0;
        int32_t max_level = 0;
        std::shared_ptr<const engine::Sprite> spr;
    };
    using animal_pair = AnimalPair;

    static inline thread_local engine::Ref<ArenaControl> Instance;

    void Init();

    // The saved ids picked for the arena, left to right; -1 for an empty slot.
    std::array<int32_t, 3> added_fighters{-1, -1, -1};
    int32_t NumAddedCompanions() const;
    bool AddedCompanionsContains(int32_t check_id) const;

    // The six creatures of the battle about to start, filled before it begins.
    AnimalImageStatsPair ally_0_data, ally_1_data, ally_2_data;
    AnimalImageStatsPair enemy_0_data, enemy_1_data, enemy_2_data;
    // The opponent's creatures fight at these levels, in slot order.
    std::array<int32_t, 3> enemy_levels{1, 1, 1};
    int32_t enemy_player_level = 1;
    std::string enemy_username;
    bool you_go_first = true;
    bool is_bot = true;
    // From opening a friends match until a quick match against a generated opponent.
    bool playing_against_friends = false;
    // The palette sparkles with colour cycling step through; set in the scene.
    std::vector<engine::Color> search_sparkle_cols;
    // Set once the opponent gave up during a battle: the battle stops, the arena owns the screen.
    bool opponent_left = false;

    // Set in the scene: the rank table's columns (names, inclusive level
    // ranges, icons), which Init joins into its rows, and whether a friend's
    // leaving ends the battle at once.
    std::vector<rank> ranks;
    std::vector<std::string> rank_names;
    std::vector<int32_t> rank_min_levels;
    std::vector<int32_t> rank_max_levels;
    std::vector<std::shared_ptr<const engine::Sprite>> rank_icons;
    bool opponent_leave_quick = false;

    // Set by the round-over cards once their bar has stopped (fighters 1 to 3, the player).
    bool ally_1_xp_anm_complete = false;
    bool ally_2_xp_anm_complete = false;
    bool ally_3_xp_anm_complete = false;
    bool player_level_xp_anm_complete = false;
    // The deferred half of a match's teardown, and whether it drops the fighters too.
    bool must_reset_variables_part2 = false;
    bool reset_variables_part2_reset_allies = false;

    // The first rank whose levels hold `level`; "ERROR" without a sprite when none does.
    rank GetRankFromLevel(int32_t level) const;
    AnimalImageStatsPair& AllyData(int32_t slot);
    AnimalImageStatsPair& EnemyData(int32_t slot);

    // --- The search and the generated opponent (ArenaControl_Opponents.cpp).
    // The opponent cache holds at most this many creatures.
    int32_t max_data_savers = 50;
    // A slot whose downloaded creature fails its checks asks for another pair
    // this many times in all, then takes a cached creature, then gives up.
    static constexpr int32_t max_opponent_downloads = 3;
    // The arenas a battle can take place in (the stage's videos and floors).
    static constexpr int32_t arena_count = 5;
    // 0 on a device's first battle, then 0 to arena_count - 1 from the engine random.
    static int32_t GetRandomArenaBg();
    // The window shown while an opponent is looked for, made and ended in two files of the arena.
    static constexpr const char* kSearchWindow = "Arena - Searching For Match";
    // What one opponent slot has received, and whether it holds a usable creature.
    struct enemy_slot {
        std::shared_ptr<engine::Sprite> sprite_;
        engine::Bytes sprite_bytes;
        CreatureStats stats;
        std::string translation_text_raw;
        bool got_all_data = false;
        int32_t downloads = 0;
    };
    std::array<enemy_slot, 3> received_enemy;
    bool min_search_time_elapsed = false;
    // The draws of the arena's rules; tests script them.
    std::unique_ptr<ArenaDraws> draws = std::make_unique<WorldDraws>();

    void DelayedStartSearch(float delay_until_start_search);
    void EnterSearchScreenNormally();
    void CreateSearchWindows();
    // The three sparkles of a waiting window (left, middle, right) in the first search colour.
    void StartSparkles(engine::GameObject& window, const std::array<const char*, 3>& paths);
    void TryEndSearch();
    void RequestAllEnemies();
    void ProcessEnemy(int32_t slot, bool load_data_saver);
    std::optional<animal_pair> GetRandomAnimalPair();
    // The content service has the slot's picture and both stats texts.
    void GotAllEnemyData(int32_t slot);
    int32_t NumDataSavers();
    void DeleteRandomDataSaver();
    std::optional<AnimalImageStatsPair> TryLoadRandomDataSaver();
    void SaveDataSaver(const AnimalImageStatsPair& creature);
    std::string GetRandUsername();
    void CalcEnemyLevels();
    bool CalcYouGoFirst();
    void TryEnterOfflineBattle();

    // --- The hand-over into a battle and the match start (ArenaControl_Battle.cpp).
    // BeginBotBattle against a generated opponent (a random name when the
    // given one is empty; the name "Bot" never gives up); BeginBattleGeneric
    // once the friends match has filled the record and seeded the session
    // random. Both check the six creatures first: a bad one refuses the battle
    // with a popup, and nothing is built.
    engine::Status BeginBotBattle(const std::string& override_enemy_username);
    engine::Status BeginBattleGeneric();
    engine::Routine BeginBattleRoutine();
    engine::Status CheckMatchRecord() const;
    // The lightning's copies of the background, shown inside the bolts.
    bool two_gradients_visible = false;
    engine::Ref<engine::GameObject> original_gradient_;
    engine::Ref<engine::GameObject> background_gradient_clone;
    engine::Ref<engine::GameObject> background_gradient_clone2_;
    engine::Ref<engine::Transform> lightning_mask_;
    engine::Ref<engine::Transform> lightning_mask2;
    void SetToOriginalGradient();
    // Two copies of the background painted with the arena gradients, shown through the bolts' masks.
    void ShowGradientCopies(engine::GameObject* lightning_window);
    // Lays the bolts along the diagonal of the snap points and hands the lightning its two corners.
    void AimBolts(engine::GameObject* lightning_window);

    // --- The end of a match.
    // The opponent gave up: the popup, then the round-over screen (or the menu without a battle).
    void OpponentLeave();
    // A friend's device sent what this one cannot play: the match ends here, with no experience.
    void EndMatchOnDesync();
    void ResetVariablesPart1(bool reset_allies);
    void ResetVariablesPart2();
    void DestroyBattleElements();
    void DestroyRemainingBattleElements();
    void HideVideoBackground();

    // --- The round-over screen (ArenaControl_RoundOver.cpp).
    // The round-over screen after `delay` seconds; it reads the battle's match_result.
    void ShowRoundOver(float delay);
    engine::Routine RoundOver(float delay);
    // The delay the round-over screen was last asked for (-1 before), kept for diagnostics.
    float round_over_delay = -1;
    void PressPlayAgainSameCreatures();
    void PressPlayAgainNewCreatures();
    void PressBackToMenuAfterMatch();
    // A card's bar has stopped: save what it earned, then mark it done.
    void SaveFighterExperience(AnimalImageStatsPair& creature);
    void SavePlayerExperience();
    void XpAnimationComplete(int32_t card_index);

    // --- The screens and the fighter pick (ArenaControl_Screens.cpp).
    // The way in from the menu (the username screen first while no name is
    // stored), the start screen and its three ways into a match, the way back.
    void GotoArenaScreen(float delay);
    engine::Routine DelayedGotoArenaScreen(float delay);
    void ShowMainArenaScreen();
    void HideMainArenaScreen();
    void ExitArenaScreen();
    void PressQuickMatch();
    void PressPlayWithFriendsInternet();
    void PressPlayWithFriendsWifi();
    void ExitPlayWithFriends();
    void DelayedReturnToArenaScreen(float delay);
    // The pick of three fighters on the saved-creature grid: Add, Remove and
    // Start are one press (PressAddRemoveOnPickCompanions) that the grid's
    // selection decides.
    void DelayedShowPickFighters(float delay);
    void ShowCompanionSelectButtons();
    void RedrawAddButton();
    void RedrawFighterSelectHeader();
    void PressAddRemoveOnPickCompanions();
    void LaunchGameOnFightersPicked();
    void PressHomeOnPickCompanions();
    std::string GetNoneSelectedStr() const;
    std::string GetCreaturesFullStr() const;
    void BeginHideFighterPickElementsAnimation(bool hide_upper_graphics);
    void HideFighterSelectEntirely();
    // The three fighters loaded from their slots, then the search (or the friends' sync).
    void GotAllFighters(float delay_until_start_search);
    engine::RoutineHandle load_all_allies_routine;

    static void Reflect(engine::TypeBuilder<ArenaControl>& type);

protected:
    void FixedUpdate() override;

private:
    engine::Routine ReturnToArenaScreen(float delay);
    engine::Routine LoadAllAlliesRoutine(float delay_until_start_search);
    engine::Routine DelayedStartSearchRoutine(float delay);
    engine::Routine WaitForMatch(float find_match_time);
    // A slot filled from the cache with a creature that may fight; false when none could be.
    bool FillSlotFromCache(int32_t slot);
    // A slot's creature failed its checks: another pair, then the cache, then back with a message.
    void RetryEnemySlot(int32_t slot);
    void AbandonSearch();
    void DownloadEnemySlot(int32_t slot);
    bool searching_ = false;
    bool round_over_begun_ = false;
    engine::RoutineHandle battle_routine_;
    engine::RoutineHandle search_routine_;
};

}  // namespace zorbel
