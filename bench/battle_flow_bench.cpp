// Whole battles against the generated opponent per second, on one core and
// the simulated clock: the match start, every turn of both sides with their
// clips, strikes and effects displays, to the outcome. The game starts once;
// each battle is entered through the arena's hand-over and torn down after.
#include <benchmark/benchmark.h>

#include "battle/BattleController.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/SessionRandom.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "tests/support/BattleFlow.h"
#include "tests/support/GameWorld.h"
#include "menus/MenuController.h"

namespace zorbel {
namespace {

using testing::Fighter;
using testing::PlainMove;

Fighter Contender(const std::string& name) {
    const std::string bite = PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(med)");
    const std::string hex = PlainMove("Hex", "APL_NOW(Hex,ENM). APL_NOW(Bite,ENM)",
                                      "Hex|Effect=EFF_DEC_ACC(low). LAST\nBite|Effect=EFF_DEC_HP(low)", "AttackThrowSmallProjectile");
    const std::string burn = PlainMove("Burn", "APL_RPT(Burn,ENA)", "Burn|Effect=EFF_DEC_HP(low). LENGTH(short)", "AttackMeteor");
    return Fighter{.name = name, .moves = {bite, hex, burn, bite}, .level = 10, .vitality = 6, .attack = 7, .defense = 5,
                   .accuracy = 7, .dodge = 4, .luck = 5};
}

void BM_WholeBotBattle(benchmark::State& state) {
    testing::GameWorld game;
    if (!game.StartUp()) {
        state.SkipWithError("the game did not start");
        return;
    }
    MenuController::Instance->FullyHideMenuElements();
    ArenaControl& arena = *ArenaControl::Instance;
    int32_t seed = 1;
    double simulated = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        testing::FillMatchRecord({Contender("Owlbear"), Contender("Catfish"), Contender("Dogfrog")},
                                 {Contender("Batcow"), Contender("Snakehen"), Contender("Ratgoat")}, seed % 2 == 0);
        // The record's own levels and first move: entered as BeginBotBattle does after its draws.
        arena.enemy_username = "Bot";
        arena.is_bot = true;
        if (!arena.BeginBattleGeneric()) {
            state.SkipWithError("the battle was refused");
            return;
        }
        BattleShared::session_rand = std::make_unique<SplitMix64Random>(seed++);
        testing::ScriptedPlayer player;
        player.pick_move = [](BattleController& battle, Ally& fighter) {
            return fighter.third_move_cooldown_ == 0 ? 2 : battle.total_turns % 4 == 0 ? 1 : 0;
        };
        const double start = game.world().clock().frameTime();
        while (!BattleController::Instance ||
               BattleController::Instance->match_result == BattleController::match_result_::undefined) {
            if (BattleController::Instance) player.Act(*BattleController::Instance);
            game.world().Step();
            ++frames;
            if (game.world().clock().frameTime() - start > 3600) {
                state.SkipWithError("a battle did not end within an hour of game time");
                return;
            }
        }
        simulated += game.world().clock().frameTime() - start;
        arena.DestroyBattleElements();
        arena.DestroyRemainingBattleElements();
        game.world().Step();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["game_seconds_per_battle"] = simulated / static_cast<double>(state.iterations());
    state.counters["frames_per_battle"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeBotBattle)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace zorbel
