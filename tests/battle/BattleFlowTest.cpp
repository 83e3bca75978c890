// Whole battles through the hand-over the arena calls, on the shipped
// windows and the simulated clock: the outcomes, the order of the hub's
// steps, the end of a turn, the player's refusals and the target walk.
#include "tests/support/BattleFlow.h"

#include "battle/EffectIndicator.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/LastingEffect.h"
#include "battle/rules/MoveText.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/PopupController.h"
#include "multiplayer/ArenaControl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorbel::testing {
namespace {

using result = BattleController::match_result_;
using state = BattleController::state;

// A strike on one chosen enemy, and the filler for slots whose move does not matter to a test.
const std::string kBite = PlainMove("Bite", "APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(high)");
// Two applicators, because the strike on EVR leaves out the caster. Without the one on SLF the
// Bomber would stay standing, and the tie case would end in a win.
const std::string kBoom =
    PlainMove("Boom", "APL_NOW(Boom,EVR). APL_NOW(Boom,SLF)", "Boom|Effect=EFF_DEC_HP(high)", "AttackMeteor");

// Strong against Weak is so lopsided that the outcome does not hang on the random draws.
Fighter Strong(const std::string& name) {
    return Fighter{.name = name, .moves = {kBite, kBite, kBite, kBite}, .attack = 1000, .accuracy = 1000, .luck = 0};
}

// Zero vitality and defense let one heavy strike fell this fighter, and zero attack keeps it from
// deciding a battle itself.
Fighter Weak(const std::string& name) {
    return Fighter{.name = name, .moves = {kBite, kBite, kBite, kBite}, .vitality = 0, .attack = 0, .defense = 0,
                   .accuracy = 0, .dodge = 0, .luck = 0};
}

// Matches part of a line, so a text is also found inside a longer one, such as a name followed by
// its level.
bool OnScreen(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// One battle and its expected end. The name becomes the suffix of the generated test's name, so it
// must be unique and made of letters, digits or underscores; `shown` is looked for on the screen.
struct OutcomeCase {
    const char* name;
    std::array<Fighter, 3> mine, theirs;
    bool you_go_first;
    result expected;
    const char* shown;
};

// Keeps Weak's vitality and defense so that its own Boom fells it, but takes Strong's attack and
// accuracy so that the other five fall as well.
Fighter Bomber() {
    Fighter bomber = Weak("Bomber");
    bomber.moves[0] = kBoom;
    bomber.attack = 1000;
    bomber.accuracy = 1000;
    return bomber;
}

// WithParamInterface adds the parameter to the ordinary fixture, which plain TEST_F tests below go
// on using.
class BattleOutcomeTest : public BattleFlowTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(BattleOutcomeTest, ABotBattleEndsInItsOutcome) {
    const OutcomeCase& c = GetParam();
    EnterBotBattle(c.mine, c.theirs, c.you_go_first);
    ScriptedPlayer player;
    ASSERT_TRUE(RunToOutcome(player));
    EXPECT_EQ(battle().match_result, c.expected);
    // The result is set before its text is looked for; these steps give the text time to appear.
    Step(30);
    EXPECT_TRUE(OnScreen(ScreenLines(), c.shown));
    EXPECT_FLOAT_EQ(ArenaControl::Instance->round_over_delay, 2.75f);
    // Proves that the battle drew from the session random at all.
    EXPECT_GT(session->taken, 0u);
    // No turn follows an outcome.
    const int32_t turns = battle().total_turns;
    // Ten seconds is well beyond the round_over_delay of 2.75, so a turn still pending after the
    // outcome would have been counted by then.
    game.world().StepSeconds(10);
    EXPECT_EQ(battle().total_turns, turns);
}

// The side that decides the battle moves first: yours in the win and the tie, theirs in the loss.
// Otherwise the weak side would act before the blow that ends it.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, BattleOutcomeTest,
    ::testing::Values(
        OutcomeCase{"win", {Strong("Owlbear"), Strong("Catfish"), Strong("Dogfrog")},
                    {Weak("Batcow"), Weak("Snakehen"), Weak("Ratgoat")}, true, result::win, "YOU WIN!"},
        OutcomeCase{"loss", {Weak("Owlbear"), Weak("Catfish"), Weak("Dogfrog")},
                    {Strong("Batcow"), Strong("Snakehen"), Strong("Ratgoat")}, false, result::loss, "YOU LOSE!"},
        // One move strikes everyone else and then its caster: all six fall together.
        OutcomeCase{"tie", {Bomber(), Weak("Catfish"), Weak("Dogfrog")}, {Weak("Batcow"), Weak("Snakehen"), Weak("Ratgoat")},
                    true, result::tie, "TIE GAME!"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& p) { return std::string(p.param.name); });

// Its two applicators leave different traces: Hex puts a lasting accuracy effect, and so an icon,
// on the target, while Bite only costs health. That lets a test tell which one is being shown.
const std::string kHex = PlainMove("Hex", "APL_NOW(Hex,ENM). APL_NOW(Bite,ENM)",
                                   "Hex|Effect=EFF_DEC_ACC(high)\nBite|Effect=EFF_DEC_HP(low)");
// Aimed at the whole other side, so it asks for no target and one use can stun all three
// opponents.
const std::string kStunAll = PlainMove("Daze", "APL_NOW(Daze,ENA)", "Daze|Effect=EFF_LSE_TRN(high). LENGTH(long)");
// Asks for a teammate, and the caster itself does not count as one.
const std::string kMend = PlainMove("Mend", "APL_NOW(Mend,ALI)", "Mend|Effect=EFF_INC_HP(med)");
// The same applicator twice, each of which asks for a target of its own, so the move needs two
// taps.
const std::string kTwoBites = PlainMove("Two Bites", "APL_NOW(Bite,ENM). APL_NOW(Bite,ENM)", "Bite|Effect=EFF_DEC_HP(low)");

// Sturdy fighters that rarely fall: the flow, not the outcome, is under test.
Fighter Sturdy(const std::string& name, std::array<std::string, 4> moves) {
    // Vitality 1000 against attack 10 keeps everyone standing for several turns, and accuracy 1000
    // with dodge 0 makes strikes land. Level 12 is above the level 10 that unlocks the fourth
    // move.
    return Fighter{.name = name, .moves = std::move(moves), .level = 12, .vitality = 1000, .attack = 10, .accuracy = 1000,
                   .dodge = 0, .luck = 0};
}

// The opponent's name and its fighters' names come from a peer or a
// download, the player's name from the store: each shows as written.
TEST_F(BattleFlowTest, NamesFromOutsideShowAsWritten) {
    // Rich text would swallow such a tag, so finding it whole on the screen shows that the name
    // was not read as markup. The endings " me" and " them" tell the player's name from the
    // opponent's, which appear together.
    const std::string evil = "<color=red>evil</color>";
    game.prefs().SetString("username", evil + " me");
    const std::array<std::string, 4> bites = {kBite, kBite, kBite, kBite};
    EnterBotBattle({Sturdy("Owlbear", bites), Sturdy("Catfish", bites), Sturdy("Dogfrog", bites)},
                   {Sturdy(evil, bites), Sturdy("Snakehen", bites), Sturdy("Ratgoat", bites)}, true, {0.5}, evil + " them");
    ASSERT_TRUE(RunUntil([&] { return OnScreen(ScreenLines(), evil + " them"); }, 5)) << game.Screen();
    EXPECT_TRUE(OnScreen(ScreenLines(), evil + " me")) << game.Screen();
    // The fighter's name is looked for only now, when the cards await a choice; its text continues
    // with Sturdy's level, hence "Lvl 12".
    ASSERT_TRUE(RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, 10));
    EXPECT_TRUE(OnScreen(ScreenLines(), evil + " Lvl 12")) << game.Screen();
}

// Starts a battle and stops at your first choice of a fighter, so that each test drives the turn
// by hand from a known state.
class BattleTurnTest : public BattleFlowTest {
protected:
    // Your three fighters share the moves under test while the opponents can only bite, and you go
    // first. `draws` is what the session random hands out; 0.5 serves tests that do not depend on
    // it.
    void Enter(std::array<std::string, 4> my_moves, std::vector<double> draws = {0.5}) {
        const std::array<std::string, 4> their_moves = {kBite, kBite, kBite, kBite};
        EnterBotBattle({Sturdy("Owlbear", my_moves), Sturdy("Catfish", my_moves), Sturdy("Dogfrog", my_moves)},
                       {Sturdy("Batcow", their_moves), Sturdy("Snakehen", their_moves), Sturdy("Ratgoat", their_moves)},
                       true, std::move(draws));
        ASSERT_TRUE(RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, 10));
    }
    // Taps the first fighter, then the move.
    void Choose(int32_t move) {
        // Card(false, n) is your fighter in slot n and Card(true, n) the opponent's. A failed
        // ASSERT leaves only this helper, so the calling test still runs on to its own checks.
        battle().OnClickTarget(&Card(false, 0));
        ASSERT_EQ(battle().curr_state, state::you_pick_a_move);
        battle().ClickMoveButton(move);
    }
    std::string PopupHeader() const { return PopupController::Instance->popup_header_text->text(); }
    // Tests that expect a refusal must close the popup before the next attempt, or this would
    // still report the old one.
    bool PopupShown() const { return PopupController::Instance->curr_popup != PopupController::popup::none; }
};

// Watches the move at every step of the clock and records the order in which three events first
// appear. The watch ends as soon as the turn is counted, so an effect shown after the end of the
// turn would be missing from the list.
TEST_F(BattleTurnTest, TheHubShowsEachApplicatorsEffectsBeforeTheNextAndEndsTheTurnLast) {
    Enter({kHex, kBite, kBite, kBite});
    Choose(0);
    // Two taps, one for each applicator of Hex, and both on the same card, so that the icon and
    // the bite are seen on one opponent.
    battle().OnClickTarget(&Card(true, 1));
    battle().OnClickTarget(&Card(true, 1));
    std::vector<std::string> seen;
    // The conditions stay true over many steps, so only the first sighting of each event is kept.
    const auto note = [&](const std::string& event) {
        if (std::find(seen.begin(), seen.end(), event) == seen.end()) seen.push_back(event);
    };
    // "hex" counts only while the second applicator has not played. Were both to play within one
    // step, it would never be noted and the comparison would fail. The size is checked first
    // because the list need not hold two entries at every step.
    ASSERT_TRUE(RunUntil([&] {
        const auto& list = battle().applicators_to_apply;
        if (list.size() == 2 && list[0]->played_animation && !list[1]->played_animation) note("hex");
        if (!Card(true, 1).indicator_objects.empty()) note("icon");
        if (list.size() == 2 && list[1]->played_animation) note("bite");
        return battle().total_turns == 1;
    }, 30));
    EXPECT_EQ(seen, (std::vector<std::string>{"hex", "icon", "bite"}));
}

TEST_F(BattleTurnTest, TheEndOfATurnTicksCooldownsAndSkipsASideThatIsAllStunned) {
    Enter({kBite, kBite, kStunAll, kBite}, {0.95});  // high draws: no failure, no dodge
    // The third move is the stun, and it is also a move with a cooldown, so one choice serves both
    // halves of the test.
    Choose(2);
    // The cooldown is set to 3 when the move is chosen. Each turn that ends takes one off,
    // whichever side it belonged to: 2 after yours, 1 after the opponents' skipped turn.
    EXPECT_EQ(Card(false, 0).third_move_cooldown_, 3);
    ASSERT_TRUE(RunUntil([&] { return battle().total_turns == 1; }, 30));
    EXPECT_EQ(Card(false, 0).third_move_cooldown_, 2);
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Card(true, slot).generic_combatant->IsStunned()) << slot;
    // Their turn: nobody can act, so it is shown, counted and skipped.
    ASSERT_TRUE(RunUntil([&] { return OnScreen(ScreenLines(), "All their animals are stunned!"); }, 5));
    // The message is up without the opponent ever being asked for a fighter, so the skip comes
    // before any choice.
    EXPECT_NE(battle().curr_state, state::opponent_pick_an_ally_to_go);
    ASSERT_TRUE(RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, 10));
    EXPECT_EQ(battle().total_turns, 2);
    EXPECT_EQ(battle().curr_turn, BattleController::player_turn::yours);
    EXPECT_EQ(Card(false, 0).third_move_cooldown_, 1);
}

// Goes through the reasons for which a move button refuses, each with its popup, and ends with a
// move that is accepted. All cases run in one battle with one acting fighter, so what a case
// arranges stays in force for those after it.
TEST_F(BattleTurnTest, MoveButtonsRefuseInTheirOrder) {
    Fighter young = Sturdy("Owlbear", {kBite, kMend, kBite, kBite});
    // Level 5 is below the 10 that the fourth move needs, so that move can be resting and locked
    // at once and the test can see which reason is given first.
    young.level = 5;
    EnterBotBattle({young, young, young}, {Sturdy("Batcow", {kBite, kBite, kBite, kBite}), Sturdy("Snakehen", {kBite, kBite, kBite, kBite}),
                                            Sturdy("Ratgoat", {kBite, kBite, kBite, kBite})},
                   true);
    ASSERT_TRUE(RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, 10));
    battle().OnClickTarget(&Card(false, 0));
    Ally& actor = Card(false, 0);
    struct Case {
        const char* name;
        int32_t move;
        std::function<void()> arrange;
        const char* header;  // empty: the move begins
    };
    // The order matters. The second case sets the fourth move's cooldown to 2 and the third clears
    // it, which leaves the lock as the only reason. The accepted move comes last, because it
    // leaves the state in which buttons can be tried.
    const Case cases[] = {
        {"a teammate move without teammates", 1, [&] { Card(false, 1).generic_combatant->dead = Card(false, 2).generic_combatant->dead = true; }, "UNAVAILABLE"},
        {"the fourth move resting and locked: resting first", 3, [&] { actor.fourth_move_cooldown_ = 2; }, "COOLDOWN"},
        {"the fourth move locked below level 10", 3, [&] { actor.fourth_move_cooldown_ = 0; }, "LOCKED"},
        {"the third move resting", 2, [&] { actor.third_move_cooldown_ = 1; }, "COOLDOWN"},
        {"the first move", 0, [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        battle().ClickMoveButton(c.move);
        if (*c.header == 0) {
            // The teammates are still down and the third move is still resting, yet neither holds
            // back a plain strike in the first slot.
            EXPECT_FALSE(PopupShown());
            EXPECT_EQ(battle().curr_state, state::you_pick_an_enemy_to_attack);
            continue;
        }
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(PopupHeader(), c.header);
        EXPECT_EQ(battle().curr_state, state::you_pick_a_move);  // the choice stays open
        // Closes the popup and lets a step pass, so that the next case is judged by its own popup
        // and not by this one.
        PopupController::Instance->PressPopupOkay();
        Step();
    }
}

// Follows the choice of targets for a move with two applicators, then for a teammate move, and
// taps a wrong card in both. A wrong tap must leave the state as it was, so the same question
// stays open.
TEST_F(BattleTurnTest, TheTargetWalkAsksInListOrderAndIgnoresTapsThatDoNotFit) {
    Enter({kTwoBites, kMend, kBite, kBite});
    Choose(0);
    ASSERT_EQ(battle().curr_state, state::you_pick_an_enemy_to_attack);
    battle().OnClickTarget(&Card(false, 1));  // not an enemy
    EXPECT_EQ(battle().curr_state, state::you_pick_an_enemy_to_attack);
    battle().OnClickTarget(&Card(true, 2));
    EXPECT_EQ(battle().curr_state, state::you_pick_an_enemy_to_attack);  // the second applicator asks too
    battle().OnClickTarget(&Card(true, 2));
    // Both taps went to the third opponent, and each filled one applicator in list order. With
    // none left to ask, the state becomes unknown and the choice is over.
    const auto& list = battle().applicators_to_apply;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->selected_target_, Card(true, 2).generic_combatant.get());
    EXPECT_EQ(list[1]->selected_target_, Card(true, 2).generic_combatant.get());
    EXPECT_EQ(battle().curr_state, state::unknown);

    // Next own turn: a teammate move never takes the acting fighter.
    ScriptedPlayer none;
    // This wait covers the rest of your move and the opponent's whole turn, hence the much longer
    // limit of 60.
    ASSERT_TRUE(RunUntil([&] { return battle().curr_state == state::you_pick_an_ally_to_go; }, 60));
    // Choose always picks the fighter in slot 0, which makes Card(false, 0) the caster that the
    // next tap must not be able to select.
    Choose(1);
    ASSERT_EQ(battle().curr_state, state::you_pick_an_ally_to_affect);
    battle().OnClickTarget(&Card(false, 0));
    EXPECT_EQ(battle().curr_state, state::you_pick_an_ally_to_affect);
    battle().OnClickTarget(&Card(false, 2));
    EXPECT_EQ(battle().applicators_to_apply[0]->selected_target_, Card(false, 2).generic_combatant.get());
}

// Picks a fighter, goes back, and checks that the cards look and respond as they did before the
// pick.
TEST_F(BattleTurnTest, GoingBackRestoresTheStartOfTheTurn) {
    Enter({kBite, kBite, kBite, kBite});
    battle().OnClickTarget(&Card(false, 1));
    EXPECT_FALSE(Card(false, 0).gameObject().activeSelf());  // the move panel covers the cards
    battle().PressCancelMove();
    EXPECT_EQ(battle().curr_state, state::you_pick_an_ally_to_go);
    // All three cards are checked, not only the one picked: each must be active, fully opaque and
    // playing the animation that invites a choice.
    for (int slot = 0; slot < 3; ++slot) {
        Ally& card = Card(false, slot);
        EXPECT_TRUE(card.gameObject().activeSelf());
        EXPECT_FLOAT_EQ(card.GetComponent<engine::CanvasGroup>()->alpha, 1);
        EXPECT_TRUE(card.GetComponent<engine::Animation>()->IsPlaying("AllySelect"));
    }
    EXPECT_FLOAT_EQ(Card(true, 0).transform().localScale().x, battle().mini_scale);
    // The first pick was slot 1. A second pick of slot 2 must replace it, so nothing of the
    // abandoned choice is left behind.
    battle().OnClickTarget(&Card(false, 2));
    EXPECT_EQ(battle().id_performing_move_, 2);
}

// Calls the bot's move filter directly, one move at a time, without playing a turn. A move that
// passes is added to the list handed in; one that is refused leaves it empty.
TEST_F(BattleTurnTest, TheGeneratedOpponentTakesOnlyUsableAndUsefulMoves) {
    Enter({kBite, kBite, kBite, kBite});
    Ally& bot = Card(true, 0);
    // The opponent's turn has not begun, so the acting fighter the filter works with is set by
    // hand.
    battle().id_performing_move_ = 0;
    struct Case {
        const char* name;
        int32_t slot;
        std::string move;
        std::function<void()> arrange;
        bool taken;
    };
    const auto heal_self = PlainMove("Lick", "APL_NOW(Lick,SLF)", "Lick|Effect=EFF_INC_HP(med)");
    const auto heal_mate = PlainMove("Mend", "APL_NOW(Mend,ALI)", "Mend|Effect=EFF_INC_HP(med)");
    // A case changes only what its name says, on top of the reset in the loop. The levels 9 and 10
    // stand on either side of the fourth move's lock, and the self heal is tried at full health
    // and 10 points below it.
    const Case cases[] = {
        {"a self heal at full health", 0, heal_self, [] {}, false},
        {"a self heal when hurt", 0, heal_self, [&] { bot.generic_combatant->curr_hp -= 10; }, true},
        {"a teammate heal with one teammate fallen", 1, heal_mate, [&] { Card(true, 2).generic_combatant->curr_hp = 0; }, true},
        {"a heal aimed at the other side", 0, PlainMove("Gift", "APL_NOW(Gift,ENM)", "Gift|Effect=EFF_INC_HP(med)"), [] {}, false},
        {"a strike on everyone", 0, PlainMove("Quake", "APL_NOW(Quake,EVR)", "Quake|Effect=EFF_DEC_HP(med)"), [] {}, false},
        {"a strike on an enemy", 0, kBite, [] {}, true},
        {"a buff on itself", 1, PlainMove("Roar", "APL_NOW(Roar,SLF)", "Roar|Effect=EFF_INC_OUT_DMG(med)"), [] {}, true},
        {"the third move resting", 2, kBite, [&] { bot.third_move_cooldown_ = 1; }, false},
        {"the fourth move below level 10", 3, kBite, [&] { bot.generic_combatant->level = 9; }, false},
        {"the fourth move at level 10", 3, kBite, [&] { bot.generic_combatant->level = 10; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Health, cooldowns and level are restored before each case, so no case depends on the one
        // before it.
        for (int slot = 0; slot < 3; ++slot) {
            GenericCombatant& rules = *Card(true, slot).generic_combatant;
            rules.curr_hp = rules.start_hp;
        }
        bot.third_move_cooldown_ = bot.fourth_move_cooldown_ = 0;
        bot.generic_combatant->level = 12;
        c.arrange();
        // Puts the case's move into the slot under test. The parse result is dereferenced
        // unchecked, so a case's text has to be valid.
        MoveData* slots[] = {&bot.move_1_data, &bot.move_2_data, &bot.move_3_data, &bot.move_4_data};
        *slots[c.slot] = std::move(*ParseMoveText(c.move));
        std::vector<int32_t> picked;
        // Remembered so that the count of draws can be compared after the call.
        const size_t draws = session->taken;
        battle().TryAddMoveToPossibleSelection(c.slot, picked);
        EXPECT_EQ(!picked.empty(), c.taken);
        EXPECT_EQ(session->taken, draws);  // the filter never draws from the session random
    }
}

// Gives an opponent a reflecting effect, bites it, and looks at the list of applicators once the
// turn is over.
TEST_F(BattleTurnTest, AReflectedStrikeComesBackAtTheAttackerAsTheNextApplicator) {
    // Draws of 0.95 again, so that the bite is not lost to a failure or a dodge.
    Enter({kBite, kBite, kBite, kBite}, {0.95});
    GenericCombatant& mirror = *Card(true, 1).generic_combatant;
    const MoveData ward = *ParseMoveText("Mirror|Effect=EFF_REF_DMG(low)");
    // Goes straight into the effects already in force rather than the queue, so the mirror
    // reflects from the first strike without a turn spent on casting it.
    mirror.lasting_effects_added.push_back(std::make_shared<LastingEffect>(
        ward, "Mirror", &mirror, LastingEffect::lasting_effect_style::exist_but_dont_reapply, mirror, 1,
        BattleShared::creature_skills_{}, 0, -1, ""));
    GenericCombatant& biter = *Card(false, 0).generic_combatant;
    Choose(0);
    battle().OnClickTarget(&Card(true, 1));
    // The turn is counted only after the reflection has played as well, so the list is complete
    // here.
    ASSERT_TRUE(RunUntil([&] { return battle().total_turns == 1; }, 30));
    const auto& list = battle().applicators_to_apply;
    // The bite began as one applicator, and the reflection makes it two. The new one has the
    // mirror as its attacker and counts one reflection.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->attacker_, &mirror);  // the reflection went to the front and played
    EXPECT_TRUE(list[0]->played_animation);
    EXPECT_EQ(list[0]->n_reflects, 1);
    // The strike is turned back entirely: the mirror keeps its full health and the biter pays.
    EXPECT_EQ(mirror.curr_hp, mirror.start_hp);
    EXPECT_LT(biter.curr_hp, biter.start_hp);
}

// Queues five effects on one opponent, then checks where the fifth icon lands and which tags
// appear and vanish.
TEST_F(BattleTurnTest, NewEffectsShowTheirIconsInTheGridAndTheirTags) {
    Enter({kBite, kBite, kBite, kBite});
    Ally& card = Card(true, 0);
    GenericCombatant& rules = *card.generic_combatant;
    const MoveData move = *ParseMoveText("Rage|Effect=EFF_INC_OUT_DMG(high). LAST\nBurn|Effect=EFF_DEC_HP(low). EFF_DEC_ACC(low). LAST");
    using style = LastingEffect::lasting_effect_style;
    // Indices 0 to 3 are Rage and index 4 is Burn, the only one that repeats every turn. Five are
    // needed because a row of the grid holds four icons, so the fifth is the first to wrap.
    for (int i = 0; i < 5; ++i) {
        rules.lasting_effects_to_add.push_back(std::make_shared<LastingEffect>(
            move, i == 4 ? "Burn" : "Rage", &rules, i == 4 ? style::reapply_every_turn : style::exist_but_dont_reapply, rules,
            1, BattleShared::creature_skills_{}, 0, -1, ""));
    }
    // One call for each queued effect, after which all five must be in force and have an icon.
    for (int i = 0; i < 5; ++i) battle().AddQueuedEffectsIfNecessary(card);
    ASSERT_EQ(rules.lasting_effects_added.size(), 5u);
    ASSERT_EQ(card.indicator_objects.size(), 5u);
    // Icons are keyed by the effect object itself, so the four equal Rage effects still get one
    // each.
    engine::GameObject& fifth = *card.indicator_objects.at(rules.lasting_effects_added[4]);
    game.world().StepSeconds(0.5);  // the appear clip ends with its event
    EXPECT_FALSE(fifth.GetComponent<EffectIndicator>()->animation_playing);
    EXPECT_NEAR(fifth.transform().localPosition().x, -38.8f, 1e-4f);  // column 0 of the second row
    EXPECT_NEAR(fifth.transform().localPosition().y, -15.0f, 1e-4f);

    // Tags and icons share one parent, so the tags are picked out by their name.
    std::vector<std::string> tags;
    for (engine::GameObject* child : card.effect_indicators_parent->children()) {
        if (child->name() == "effect tag") tags.push_back(child->Find("Text")->GetComponent<engine::Text>()->text());
    }
    const std::string up = battle().up_arrow;
    // Four showings of "Attack" with three arrows (slot 0, high); the burn repeats, so it shows its damage too.
    ASSERT_EQ(tags.size(), 6u);
    // Rage gives one tag each, which makes four, and Burn adds two in the order of its effects.
    // LAST shows nothing, hence six in all.
    EXPECT_EQ(tags[0], "Attack " + up + up + up);
    EXPECT_EQ(tags[4], "Damage");
    EXPECT_EQ(tags[5], "Accuracy " + battle().down_arrow);
    // Together with the half second above, at least 3.6 seconds have passed since the effects were
    // added, and every tag must have gone.
    game.world().StepSeconds(3.1);
    for (engine::GameObject* child : card.effect_indicators_parent->children()) EXPECT_NE(child->name(), "effect tag");
}

// Checks the text of a tag on its own, without waiting for it to appear on the screen.
TEST_F(BattleTurnTest, EffectTagTexts) {
    Enter({kBite, kBite, kBite, kBite});
    GenericCombatant& rules = *Card(true, 0).generic_combatant;
    // Only needed to construct a LastingEffect. The text under test follows from each case's own
    // tag, style and slot, not from this move.
    const MoveData move = *ParseMoveText("Rage|Effect=EFF_INC_OUT_DMG(high)");
    using style = LastingEffect::lasting_effect_style;
    using tag = SubEffect::type_;
    // Varies the two properties of an effect that change the text: whether it repeats every turn,
    // and the slot of the move it came from.
    const auto effect = [&](style s, int32_t slot) {
        return LastingEffect(move, "Rage", &rules, s, rules, 1, BattleShared::creature_skills_{}, slot, -1, "");
    };
    const std::string up = battle().up_arrow, down = battle().down_arrow;
    struct Case {
        SubEffect tag;
        style kind;
        int32_t slot;
        std::string text;
    };
    // Arrows follow strength and slot: "high" gives three from slot 0 and four from slot 3, "low"
    // gives one. More incoming damage reads as Defense going down. A loss of health has a text
    // only when it repeats every turn, since a single one leaves nothing to announce. LAST stays
    // empty, and RAND shows its bare tag name.
    const Case cases[] = {
        {SubEffect(tag::EFF_INC_OUT_DMG, "high"), style::exist_but_dont_reapply, 0, "Attack " + up + up + up},
        {SubEffect(tag::EFF_INC_OUT_DMG, "high"), style::exist_but_dont_reapply, 3, "Attack " + up + up + up + up},
        {SubEffect(tag::EFF_INC_IN_DMG, "low"), style::exist_but_dont_reapply, 0, "Defense " + down},
        {SubEffect(tag::EFF_DEC_HP, "low"), style::exist_but_dont_reapply, 0, ""},
        {SubEffect(tag::EFF_DEC_HP, "low"), style::reapply_every_turn, 0, "Damage"},
        {SubEffect(tag::EFF_INC_HP, "low"), style::reapply_every_turn, 0, "Heal"},
        {SubEffect(tag::EFF_LSE_TRN, "low"), style::exist_but_dont_reapply, 0, "Stunned"},
        {SubEffect(tag::EFF_REF_DMG, "low"), style::exist_but_dont_reapply, 0, "Reflect"},
        {SubEffect(tag::LAST), style::exist_but_dont_reapply, 0, ""},
        {SubEffect(tag::RAND), style::exist_but_dont_reapply, 0, "RAND"},
    };
    for (const Case& c : cases) {
        // The type's name is added to a failure, because the cases have no names of their own.
        EXPECT_EQ(battle().EffectTagText(c.tag, effect(c.kind, c.slot)), c.text) << SubEffect::TypeName(c.tag.type);
    }
}

}  // namespace
}  // namespace zorbel::testing
