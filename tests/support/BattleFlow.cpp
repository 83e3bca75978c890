/*
 * Puts a started game into a three-against-three battle between chosen fighters and plays it frame
 * by frame. The fighters become creature records in the arena's match record, the arena starts the
 * battle from it, and a fixed cycle of draws replaces the session random before the frames that
 * build the battle. From then on RunUntil drives everything: it tests a condition, lets the
 * scripted player tap at most once, and steps one frame. All of it works on the shared
 * ArenaControl and BattleController instances, so start-up must come before filling a record, and
 * battle() may be used only while a battle exists.
 */
#include "tests/support/BattleFlow.h"

#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/ui/ScreenText.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "menus/MenuController.h"

namespace zorbel::testing {

// Builds the move as lines of Key=value. Both applicators get the same attack clip as their
// BetaSegment, and the name doubles as the description. effect_tags is appended as it stands, so
// several tags need their own line breaks between them.
std::string PlainMove(const std::string& name, const std::string& apply, const std::string& effect_tags,
                      const std::string& attack) {
    return "Name=" + name + "\nDescription=" + name + ".\nInitial_Apply=" + apply +
           "\nApplicator0|AlphaSegment=None\nApplicator0|BetaSegment=" + attack +
           "\nApplicator0|AlphaSound=None\nApplicator0|CasterColorChange=None\n"
           "Applicator1|AlphaSegment=None\nApplicator1|BetaSegment=" + attack +
           "\nApplicator1|AlphaSound=None\nApplicator1|CasterColorChange=None\n" + effect_tags;
}

// Stats are stored as text under their key names, so numbers pass through to_string: a level of 5
// becomes "5", and the four moves land under Move0 to Move3.
AnimalImageStatsPair MakeCreature(const Fighter& fighter) {
    CreatureStats stats;
    stats.Set("Name", fighter.name);
    stats.Set("level", std::to_string(fighter.level));
    const std::pair<const char*, int32_t> skills[] = {{"Vitality", fighter.vitality}, {"Attack", fighter.attack},
                                                      {"Defense", fighter.defense},   {"Accuracy", fighter.accuracy},
                                                      {"Dodge", fighter.dodge},       {"Luck", fighter.luck}};
    for (const auto& [key, value] : skills) stats.Set(key, std::to_string(value));
    for (int slot = 0; slot < 4; ++slot) stats.Set("Move" + std::to_string(slot), fighter.moves[slot]);
    return AnimalImageStatsPair(nullptr, stats, {}, -1);
}

// Looks only at the current state and taps at most once per call. False means there was nothing to
// tap in this frame, so the caller steps on and asks again; that is normal during animations and
// the opponent's turn.
bool ScriptedPlayer::Act(BattleController& battle) {
    using state = BattleController::state;
    // The order matters: an empty view or one without a combatant is turned away before dead is
    // read.
    const auto alive = [](const engine::Ref<Ally>& view) {
        return view && view->generic_combatant && !view->generic_combatant->dead;
    };
    switch (battle.curr_state) {
        case state::you_pick_an_ally_to_go:
            for (auto& view : battle.allies) {
                if (alive(view) && !view->generic_combatant->IsStunned()) {
                    battle.OnClickTarget(view.get());
                    return true;
                }
            }
            return false;
        case state::you_pick_a_move:
            // The state can be reached while the move section is still hidden, so the tap waits
            // for a later frame in which its buttons are showing.
            if (!battle.decision_section_pick_a_move->activeInHierarchy()) return false;
            battle.ClickMoveButton(pick_move(battle, *battle.ActingFighter()));
            return true;
        case state::you_pick_an_enemy_to_attack:
            for (auto& view : battle.enemies) {
                if (alive(view)) {
                    battle.OnClickTarget(view.get());
                    return true;
                }
            }
            return false;
        case state::you_pick_an_ally_to_affect:
            for (auto& view : battle.allies) {
                // The fighter performing the move is passed over, so the first other living ally
                // is taken. If the performer is the last one standing, nothing is tapped.
                if (alive(view) && view->ally_id != battle.id_performing_move_) {
                    battle.OnClickTarget(view.get());
                    return true;
                }
            }
            return false;
        default: return false;
    }
}

void BattleFlowTest::SetUp() {
    ASSERT_TRUE(game.StartUp());
    // Must follow StartUp, which brings the menu's instance into being.
    MenuController::Instance->FullyHideMenuElements();
}

void BattleFlowTest::FillRecord(const std::array<Fighter, 3>& mine, const std::array<Fighter, 3>& theirs,
                                bool you_go_first) {
    FillMatchRecord(mine, theirs, you_go_first);
}

void FillMatchRecord(const std::array<Fighter, 3>& mine, const std::array<Fighter, 3>& theirs, bool you_go_first) {
    ArenaControl& arena = *ArenaControl::Instance;
    AnimalImageStatsPair* records[] = {&arena.ally_0_data,  &arena.ally_1_data,  &arena.ally_2_data,
                                       &arena.enemy_0_data, &arena.enemy_1_data, &arena.enemy_2_data};
    // The first three records are the local side and the rest the opponent's: i = 4 takes
    // theirs[1] and fills enemy_1_data.
    for (int i = 0; i < 6; ++i) *records[i] = MakeCreature(i < 3 ? mine[i] : theirs[i - 3]);
    for (int i = 0; i < 3; ++i) arena.enemy_levels[i] = theirs[i].level;
    arena.enemy_player_level = 7;
    arena.you_go_first = you_go_first;
}

void BattleFlowTest::EnterBotBattle(const std::array<Fighter, 3>& mine, const std::array<Fighter, 3>& theirs,
                                    bool you_go_first, std::vector<double> draws, const std::string& name) {
    FillRecord(mine, theirs, you_go_first);
    // The record is the test's own: the opponent's name, levels and first move
    // are not drawn, so the battle is entered as BeginBotBattle does after its draws.
    ArenaControl& arena = *ArenaControl::Instance;
    arena.enemy_username = name;
    arena.is_bot = true;
    ASSERT_TRUE(arena.BeginBattleGeneric());
    auto scripted = std::make_unique<CyclingRandom>(std::move(draws));
    // The raw pointer lets a test read how many draws were taken. BattleShared owns the object, so
    // session is good only until session_rand is replaced or reset. The draws must not be empty,
    // as NextDouble takes the index modulo their number: {0.2, 0.7} gives 0.2, 0.7, 0.2 and so on.
    session = scripted.get();
    BattleShared::session_rand = std::move(scripted);
    // The match start builds the battle a few hundredths of a second in.
    for (int frame = 0; frame < 30 && !BattleController::Instance; ++frame) game.world().Step();
    ASSERT_TRUE(BattleController::Instance.alive());
}

void BattleFlowTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) game.world().Step();
}

// The condition is tested before anything moves, so one that already holds costs no frame and no
// tap. The limit counts the world's clock, not real time. The player taps before the step, so the
// frame that follows handles the tap, and it is left out while no battle exists.
bool BattleFlowTest::RunUntil(const std::function<bool()>& done, double max_seconds, ScriptedPlayer* player) {
    const double until = game.world().clock().frameTime() + max_seconds;
    while (!done()) {
        if (game.world().clock().frameTime() > until) return false;
        if (player && BattleController::Instance) player->Act(battle());
        game.world().Step();
    }
    return true;
}

bool BattleFlowTest::RunToOutcome(ScriptedPlayer& player, double max_seconds) {
    // Any result but undefined ends the run, a loss as well as a win, so the caller still has to
    // check which it was. The condition reads battle() on every round and needs the battle to stay
    // alive.
    return RunUntil([&] { return battle().match_result != BattleController::match_result_::undefined; }, max_seconds,
                    &player);
}

std::vector<std::string> BattleFlowTest::ScreenLines() const {
    std::vector<std::string> lines;
    for (const engine::ScreenItem& item : engine::ScreenText::Read()) lines.push_back(item.text);
    return lines;
}

}  // namespace zorbel::testing
