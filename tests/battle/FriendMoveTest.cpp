// A friend's "Move" is checked before anything of it is used: a move that
// cannot be played ends the match on this device with a desync, and nothing
// of it is built or struck.
#include "tests/support/BattleFlow.h"

#include "battle/rules/GenericCombatant.h"
#include "battle/rules/LastingEffect.h"
#include "battle/rules/MoveText.h"
#include "framework/PopupController.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/PlayWithFriendsControl.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

using state = BattleController::state;

// Each move has a single applicator, so a fitting message names its target under the key "0". Bite
// aims at the other team (ENM), Mend at the actor's own (ALI).
const std::string kBite = PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(low)");
const std::string kMend = PlainMove("Mend", "APL_NOW(Mend,ALI)", "Mend|Effect=EFF_INC_HP(low)");

// Slot 1 holds Mend and the other slots hold Bite, so the index in a message chooses between the
// two kinds of target. Level 12 keeps the fourth move open, which a case below closes by lowering
// the level to 9.
Fighter Friendly(const std::string& name) {
    return Fighter{.name = name, .moves = {kBite, kMend, kBite, kBite}, .level = 12, .vitality = 1000};
}

// Builds the message as the friend's device would send it. A creature_id of -1 leaves the key out
// altogether instead of sending -1. In targets, the key is the applicator's index and the value
// the target's slot, both as text so that malformed values can be sent.
PacketCollection Move(int32_t creature_id, int32_t index, std::map<std::string, std::string> targets) {
    PacketCollection message;
    message.AddString("type", "Move");
    if (creature_id != -1) message.AddInt("creature_id", creature_id);
    message.AddInt("index", index);
    StringDict sent;
    for (const auto& [key, value] : targets) sent.Set(key, value);
    message.AddStringDict("targets", std::move(sent));
    return message;
}

class FriendMoveTest : public BattleFlowTest {
public:
    // A friends match on this device, the friend moving first.
    void EnterFriendsMatch() {
        FillRecord({Friendly("Owlbear"), Friendly("Catfish"), Friendly("Dogfrog")},
                   {Friendly("Batcow"), Friendly("Snakehen"), Friendly("Ratgoat")}, false);
        ArenaControl& arena = *ArenaControl::Instance;
        arena.is_bot = false;
        arena.playing_against_friends = true;
        BattleShared::CreateNewSessionRand(1234);
        ASSERT_TRUE(arena.BeginBattleGeneric());
        // The battle controller does not exist until the battle has loaded, so Instance is tested
        // before its state is read. The tests start from the state in which the friend's move is
        // awaited.
        ASSERT_TRUE(RunUntil([&] { return BattleController::Instance && battle().curr_state == state::opponent_pick_an_ally_to_go; },
                             15));
    }
    PlayWithFriendsControl& friends() { return *PlayWithFriendsControl::Instance; }
    // Adds up the six fighters of both teams, so a strike or a heal on either side shows as a
    // changed sum.
    int32_t TotalHp() {
        int32_t sum = 0;
        for (bool enemy : {false, true}) {
            for (int slot = 0; slot < 3; ++slot) sum += Card(enemy, slot).generic_combatant->curr_hp;
        }
        return sum;
    }
    // Covers the whole outcome of a refusal: the match counts as left by the opponent, the popup
    // names the desync, no result is recorded, and no received move stays behind for the battle to
    // pick up.
    void ExpectDesync() {
        EXPECT_TRUE(ArenaControl::Instance->opponent_left);
        EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "DESYNC");
        EXPECT_EQ(battle().match_result, BattleController::match_result_::undefined);  // no experience
        EXPECT_FALSE(friends().move_received);
    }
};

TEST_F(FriendMoveTest, AFittingMoveIsPlayedAsSent) {
    EnterFriendsMatch();
    ASSERT_TRUE(friends().ProcessReceiveData(Move(1, 0, {{"0", "2"}})));
    // ProcessReceiveData only hands the move over; the battle takes it up in a later frame, so the
    // test waits for the animation before it looks at the applicators.
    ASSERT_TRUE(RunUntil([&] { return battle().move_animation_playing; }, 2));
    EXPECT_EQ(battle().id_performing_move_, 1);
    ASSERT_EQ(battle().applicators_to_apply.size(), 1u);
    // The friend's fighters are the enemy team on this device. Their Bite at slot 2 must therefore
    // resolve to Card(false, 2), this device's own third fighter.
    EXPECT_EQ(battle().applicators_to_apply[0]->selected_target_, Card(false, 2).generic_combatant.get());
    EXPECT_FALSE(ArenaControl::Instance->opponent_left);
}

struct UnfitMove {
    // Becomes the last part of the test's name, so it must be unique and consist of letters,
    // digits and underscores.
    const char* name;
    int32_t creature_id, index;
    std::map<std::string, std::string> targets;
    // Runs once the match has started and before the message arrives, to bring the fighters into
    // the state that makes the move unfit. Null means the message is unfit by itself.
    std::function<void(FriendMoveTest&)> arrange;
};

// Gives the friend's first fighter a lasting effect of type EFF_LSE_TRN, placed straight into the
// rules' list so that no move has to be played for it.
void Stun(FriendMoveTest& t) {
    GenericCombatant& rules = *t.Card(true, 0).generic_combatant;
    const MoveData daze = *ParseMoveText("Daze|Effect=EFF_LSE_TRN(low)");
    rules.lasting_effects_added.push_back(std::make_shared<LastingEffect>(
        daze, "Daze", &rules, LastingEffect::lasting_effect_style::exist_but_dont_reapply, rules, 1,
        BattleShared::creature_skills_{}, 0, -1, ""));
}

class UnfitMoveTest : public FriendMoveTest, public ::testing::WithParamInterface<UnfitMove> {};

TEST_P(UnfitMoveTest, EndsTheMatchBeforeAnythingIsBuilt) {
    const UnfitMove& c = GetParam();
    EnterFriendsMatch();
    if (c.arrange) c.arrange(*this);
    const int32_t hp = TotalHp();
    // The return value is true for a refused move as well: it says that the message was dealt
    // with, not that the move was accepted.
    ASSERT_TRUE(friends().ProcessReceiveData(Move(c.creature_id, c.index, c.targets)));
    Step(3);
    ExpectDesync();
    EXPECT_FALSE(battle().move_animation_playing);
    EXPECT_EQ(TotalHp(), hp);
    // Running on for 10 seconds catches a move that would start late; no turn may have been
    // counted by then.
    game.world().StepSeconds(10);
    EXPECT_EQ(battle().total_turns, 0);
}

// Slots count from 0, so creature 3 and target "3" lie just past the three fighters and index 4
// just past the four moves. Bite has only applicator 0, so a target under "1" leaves it without
// one. "+1" is refused although it could be read as a number. With index 1 the move is Mend, whose
// target is a teammate other than the actor, so actor 0 may not name slot 0.
INSTANTIATE_TEST_SUITE_P(
    Checks, UnfitMoveTest,
    ::testing::Values(
        UnfitMove{"no_fighter_in_that_slot", 3, 0, {{"0", "0"}}, nullptr},
        UnfitMove{"no_creature_id_at_all", -1, 0, {{"0", "0"}}, nullptr},
        UnfitMove{"a_fallen_fighter", 0, 0, {{"0", "0"}}, [](FriendMoveTest& fixture) { fixture.Card(true, 0).generic_combatant->dead = true; }},
        UnfitMove{"a_stunned_fighter", 0, 0, {{"0", "0"}}, Stun},
        UnfitMove{"no_move_in_that_slot", 0, 4, {{"0", "0"}}, nullptr},
        UnfitMove{"the_fourth_move_below_level_10", 0, 3, {{"0", "0"}},
                  [](FriendMoveTest& fixture) { fixture.Card(true, 0).generic_combatant->level = 9; }},
        UnfitMove{"the_fourth_move_resting", 0, 3, {{"0", "0"}}, [](FriendMoveTest& fixture) { fixture.Card(true, 0).fourth_move_cooldown_ = 1; }},
        UnfitMove{"the_third_move_resting", 0, 2, {{"0", "0"}}, [](FriendMoveTest& fixture) { fixture.Card(true, 0).third_move_cooldown_ = 2; }},
        UnfitMove{"no_target_for_the_applicator", 0, 0, {{"1", "0"}}, nullptr},
        UnfitMove{"a_target_that_is_no_number", 0, 0, {{"0", "x"}}, nullptr},
        UnfitMove{"a_target_with_a_sign", 0, 0, {{"0", "+1"}}, nullptr},
        UnfitMove{"a_target_past_the_slots", 0, 0, {{"0", "3"}}, nullptr},
        UnfitMove{"a_fallen_target", 0, 0, {{"0", "1"}}, [](FriendMoveTest& fixture) { fixture.Card(false, 1).generic_combatant->dead = true; }},
        UnfitMove{"the_actor_as_its_own_teammate_target", 0, 1, {{"0", "0"}}, nullptr},
        UnfitMove{"a_fallen_teammate_target", 0, 1, {{"0", "2"}},
                  [](FriendMoveTest& fixture) { fixture.Card(true, 2).generic_combatant->dead = true; }}),
    [](const ::testing::TestParamInfo<UnfitMove>& p) { return std::string(p.param.name); });

TEST_F(FriendMoveTest, AMoveOutOfTurnOrASecondMoveIsRefused) {
    EnterFriendsMatch();
    // A second move before the battle took the first.
    ASSERT_TRUE(friends().ProcessReceiveData(Move(0, 0, {{"0", "0"}})));
    // This move would be fine by itself. It is refused because no frame has run since the first,
    // which is still waiting. The desync is checked without a step, so it has to take effect
    // within this call, and the waiting first move is dropped with it.
    ASSERT_TRUE(friends().ProcessReceiveData(Move(1, 0, {{"0", "1"}})));
    ExpectDesync();
}

TEST_F(FriendMoveTest, AMoveDuringThisDevicesChoiceIsRefused) {
    EnterFriendsMatch();
    ASSERT_TRUE(friends().ProcessReceiveData(Move(0, 0, {{"0", "0"}})));
    // Lets the friend's first move play out until the turn passes to this device. The message sent
    // next is identical to the one just accepted, so the timing alone makes it unfit.
    ASSERT_TRUE(RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, 30));
    EXPECT_FALSE(battle().friend_move_expected);
    ASSERT_TRUE(friends().ProcessReceiveData(Move(0, 0, {{"0", "0"}})));
    ExpectDesync();
}

}  // namespace
}  // namespace zorbel::testing
