// Moves played through the shipped attack clips, a clip that forgets its
// completion event, a move that reaches nobody, the hand-over's check of the
// six creatures, and the give-up of a disguised generated opponent.
#include "tests/support/BattleFlow.h"

#include "battle/Battle3DController.h"
#include "battle/BattleSharedView.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/ScreenText.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

using state = BattleController::state;

const std::string kBite = PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(low)");

// The tests below need strikes that land and targets that last for many turns, so vitality dwarfs
// attack, accuracy 1000 meets dodge 0, and luck stays 0.
Fighter Sturdy(const std::string& name) {
    return Fighter{.name = name, .moves = {kBite, kBite, kBite, kBite}, .level = 12, .vitality = 1000, .attack = 10,
                   .accuracy = 1000, .dodge = 0, .luck = 0};
}

class BattleMovesTest : public BattleFlowTest {
protected:
    // The opponent's name matters: the last two tests differ in it, "Rex" giving up and "Bot"
    // staying.
    void Enter(std::vector<double> draws = {0.95}, const std::string& name = "Bot") {
        EnterBotBattle({Sturdy("Owlbear"), Sturdy("Catfish"), Sturdy("Dogfrog")},
                       {Sturdy("Batcow"), Sturdy("Snakehen"), Sturdy("Ratgoat")}, true, std::move(draws), name);
    }
    // Returns false if the time limit passes first, so callers assert the result before they click
    // anything.
    bool AwaitOwnTurn(double seconds = 30) {
        return RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, seconds);
    }
    // Plays `move` from the first card at the first opponent; true once the turn is over.
    bool PlayMove(const std::string& move) {
        // Overwrites the card's first move in place, so one battle can try many texts in a row.
        // The parse result is dereferenced unchecked, so `move` must be valid move text. Button 0
        // below belongs to move_1_data.
        Card(false, 0).move_1_data = *ParseMoveText(move);
        battle().OnClickTarget(&Card(false, 0));
        battle().ClickMoveButton(0);
        // A move that asks for no target skips this state, so the second click is made only when
        // the battle waits for it.
        if (battle().curr_state == state::you_pick_an_enemy_to_attack) battle().OnClickTarget(&Card(true, 0));
        // Read before any further frame runs, so the rise that ends this move cannot be missed.
        const int32_t turn = battle().total_turns;
        return RunUntil([&] { return battle().total_turns > turn; }, 30);
    }
};

TEST_F(BattleMovesTest, EveryShippedAttackClipPlaysAWholeMoveThroughItsEvents) {
    Enter();
    ASSERT_TRUE(AwaitOwnTurn());
    const auto attacks = BattleSharedView::Instance->attack_animation_defines;
    ASSERT_EQ(attacks.size(), 22u);
    for (const AttackAnimationDefine& attack : attacks) {
        SCOPED_TRACE(attack.animation_name);
        GenericCombatant& target = *Card(true, 0).generic_combatant;
        // Full HP and an empty log before each clip tie the checks below to this clip alone:
        // earlier damage would otherwise pass for a hit, and an earlier warning for a new one. The
        // refill also keeps the target standing through 22 strikes.
        target.curr_hp = target.start_hp;
        game.world().log().Clear();
        ASSERT_TRUE(PlayMove(PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(low)", attack.animation_name)));
        EXPECT_LT(target.curr_hp, target.start_hp);  // the clip's hit moment struck
        EXPECT_FALSE(engine::testing::Logged(game.world(), "ended without AnimationComplete"));
        // By the time the turn counter has risen, the figure copies made for the move must be
        // gone.
        EXPECT_TRUE(battle().move_animation_clones.empty());
        // Lets the opponents act until the player can choose again; the next pass starts with
        // clicks that need this state.
        ASSERT_TRUE(AwaitOwnTurn());
    }
}

TEST_F(BattleMovesTest, AClipWithoutItsCompletionEventStillEndsTheMoveOnce) {
    Enter();
    ASSERT_TRUE(AwaitOwnTurn());
    auto shipped = engine::AssetStore::Current()->LoadNow<engine::AnimationClip>(
        "Assets/BattleMode/Clips/Attacks/AttackSlam.clip.json");
    ASSERT_TRUE(shipped);
    // Edits a copy, so the clip that came from the asset store keeps its events.
    auto faulty = std::make_shared<engine::AnimationClip>(**shipped);
    // The hit event stays in the clip, which is why the target must still lose HP although the
    // completion never comes.
    std::erase_if(faulty->events, [](const engine::AnimationEvent& event) { return event.functionName == "AnimationComplete"; });
    // Added under the shipped clip's name, so the move text below can ask for "AttackSlam" and get
    // the faulty copy.
    battle().hypothetical_attack_animation->AddClip(faulty, "AttackSlam");

    GenericCombatant& target = *Card(true, 0).generic_combatant;
    ASSERT_TRUE(PlayMove(PlainMove("Slam", "APL_NOW(Slam,ENM)", "Slam|Effect=EFF_DEC_HP(low)", "AttackSlam")));
    EXPECT_LT(target.curr_hp, target.start_hp);
    const auto entries = game.world().log().Entries();
    // Exactly one entry: the fallback has to end the move a single time, not again on later
    // frames.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const engine::LogEntry& entry) {
                                return entry.message.find("ended without AnimationComplete") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(AwaitOwnTurn());  // the battle goes on
}

TEST_F(BattleMovesTest, AMoveThatReachesNobodyMovesNoCameraAndEndsTheTurn) {
    Enter();
    ASSERT_TRUE(AwaitOwnTurn());
    Battle3DController& stage = *Battle3DController::Instance;
    const float angle = stage.curr_cam_angle_;
    // With the idle orbit stopped, a change of the angle can only come from a zoom for the move.
    stage.cam_rotate_speed = 0;
    // Clicks by hand rather than through PlayMove, because the camera has to be watched on the way
    // to the end of the turn.
    Card(false, 0).move_1_data = *ParseMoveText(PlainMove("Shrug", "APL_NOW(Shrug,NOBODY)", "Shrug|Effect=EFF_DEC_HP(low)"));
    battle().OnClickTarget(&Card(false, 0));
    battle().ClickMoveButton(0);
    bool zoomed = false;
    ASSERT_TRUE(RunUntil([&] {
        // Sampled inside the condition and latched, since a zoom could start and finish before the
        // turn ends and leave no trace for a single check afterwards.
        zoomed = zoomed || stage.quick_rotate_animation.animation_playing || stage.zoom_animated.animation_playing;
        return battle().total_turns == 1;
    }, 30));
    EXPECT_FALSE(zoomed);
    EXPECT_FLOAT_EQ(stage.curr_cam_angle_, angle);
    EXPECT_TRUE(engine::testing::Logged(game.world(), "UNKNOWN"));
}

TEST_F(BattleMovesTest, TheHandOverRefusesABadCreatureBeforeBuildingAnything) {
    FillRecord({Sturdy("Owlbear"), Sturdy("Catfish"), Sturdy("Dogfrog")}, {Sturdy("Batcow"), Sturdy("Snakehen"), Sturdy("Ratgoat")},
               true);
    ArenaControl& arena = *ArenaControl::Instance;
    // The second line has no "=", so the text cannot be read as a move. It sits in the third move
    // of the middle enemy, so a check of just the first creature or the first move would let it
    // through.
    arena.enemy_1_data.stats.Set("Move2", "Name=Broken\nno equals sign here");
    EXPECT_FALSE(arena.BeginBotBattle("Bot"));
    // Gives a battle that had wrongly begun some frames to show itself before the checks for its
    // absence.
    Step(5);
    EXPECT_FALSE(BattleController::Instance.alive());
    EXPECT_FALSE(WindowControl::Instance->GetWindow("Battle - CONTROLLER").alive());
    EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "BATTLE REFUSED");

    // The levels are the record's own here, not drawn as BeginBotBattle draws them.
    arena.enemy_1_data = MakeCreature(Sturdy("Snakehen"));
    arena.enemy_levels[2] = 0;  // no level a battle can use
    EXPECT_FALSE(arena.BeginBattleGeneric());
    // The level is the one thing changed back, so the acceptance below shows that it caused the
    // refusal and that a refused start does not block a later one.
    arena.enemy_levels[2] = 12;
    EXPECT_TRUE(arena.BeginBattleGeneric());
    Step(10);
    EXPECT_TRUE(BattleController::Instance.alive());
}

TEST_F(BattleMovesTest, ADisguisedOpponentWithADamagedCounterStillGivesUpEarly) {
    engine::PlayerPrefs::SetInt("first_leave_early", 1);
    engine::PlayerPrefs::SetInt("games_til_leave_early", -3);  // damaged: counts as 1
    Enter({0.95}, "Rex");
    ASSERT_TRUE(RunUntil([] { return ArenaControl::Instance->opponent_left; }, 60));
    const int32_t next = engine::PlayerPrefs::GetInt("games_til_leave_early", 0);
    // The damaged -3 is replaced by a fresh count from 8 to 19, both included.
    EXPECT_GE(next, 8);
    EXPECT_LE(next, 19);
    EXPECT_EQ(PopupController::Instance->popup_body_text->text(), "Opponent gave up!");
    // The battle stops: no step and no tap acts any more.
    const int32_t turns = battle().total_turns;
    ScriptedPlayer player;
    // The condition is never true, so the scripted player keeps trying for the full 20 seconds;
    // the result is ignored on purpose.
    RunUntil([] { return false; }, 20, &player);
    EXPECT_EQ(battle().total_turns, turns);
    EXPECT_EQ(battle().match_result, BattleController::match_result_::undefined);
    // The round-over's backdrop hides the battle: a reader meets the notice
    // over the round-over's cards, and neither the move panel nor a fighter's HP.
    const std::string screen = engine::ScreenText::Format(engine::ScreenText::Read());
    EXPECT_NE(screen.find("Opponent gave up!"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Owlbear Lvl"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Pick one of your animals"), std::string::npos) << screen;
    EXPECT_EQ(screen.find(" HP "), std::string::npos) << screen;
}

TEST_F(BattleMovesTest, AnOpponentNamedBotNeverGivesUp) {
    Enter({0.95}, "Bot");
    ASSERT_TRUE(AwaitOwnTurn());
    game.world().StepSeconds(150);  // far past any patience, the player choosing all along
    EXPECT_FALSE(ArenaControl::Instance->opponent_left);
    // Asks for the key itself, not its value: for this name the give-up bookkeeping must not even
    // be created.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("first_leave_early"));
}

}  // namespace
}  // namespace zorbel::testing
