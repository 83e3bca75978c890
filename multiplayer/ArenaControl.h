#pragma once
// The arena: fighter pick, match search, battles against generated opponents.
// Start-up binds its Instance; the screens that own it fill it in.
//
// The match record below is what a battle is entered with: the arena (a
// generated opponent) and the friends match (a friend's team) fill it, then
// start the battle through BeginBotBattle or BeginBattleGeneric, which run
// the match start (BeginBattleRoutine) that creates the battle's windows and
// hands the record to the battle controller.
#include "core/AnimalImageStatsPair.h"
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    static inline thread_local engine::Ref<ArenaControl> Instance;

    void Init();

    // The saved ids picked for the arena, left to right; -1 for an empty slot.
    std::array<int32_t, 3> added_fighters{-1, -1, -1};
    int32_t NumAddedCompanions() const;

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

    // Editor values: the rank table, and the testing switches (off in play).
    std::vector<rank> ranks;
    bool opponent_leave_quick = false;
    bool kill_everyone_instantly = false;
    bool kill_enemies_instantly = false;

    // The first rank whose levels hold `level`; "ERROR" without a sprite when none does.
    rank GetRankFromLevel(int32_t level) const;

    // The hand-over into a battle. BeginBotBattle against a generated opponent
    // (a random name when the given one is empty; the name "Bot" never gives
    // up); BeginBattleGeneric once the friends match has filled the record and
    // seeded the session random. Both check the six creatures first: a bad one
    // refuses the battle with a popup, and nothing is built.
    engine::Status BeginBotBattle(const std::string& override_enemy_username);
    engine::Status BeginBattleGeneric();
    engine::Routine BeginBattleRoutine();
    engine::Status CheckMatchRecord() const;

    // The opponent gave up: the popup, then the round-over screen (or the menu without a battle).
    void OpponentLeave();
    // The round-over screen after `delay` seconds; it reads the battle's match_result.
    void ShowRoundOver(float delay);
    // A friend's device sent what this one cannot play: the match ends here, with no experience.
    void EndMatchOnDesync();
    void DestroyBattleElements();

    // The match start's steps, for the screen reader of tests and the log:
    // when the round-over screen was asked for, and with which delay.
    float round_over_delay = -1;

    static void Reflect(engine::TypeBuilder<ArenaControl>& type);

private:
    engine::Routine DelayedRoundOver(float delay);
    engine::RoutineHandle battle_routine_;
};

}  // namespace zorbel
