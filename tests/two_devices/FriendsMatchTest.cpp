// The friends match between two whole games over loopback, from the join to
// the battle: the pick in either order, the sync, the host's draws, what is
// taken out of step, creatures that cannot fight, a friend who leaves at
// each step, and the shipped way in through the arena's local-wifi button.
#include "multiplayer/PlayWithFriendsControl.h"

#include "battle/BattleController.h"
#include "battle/rules/BattleShared.h"
#include "core/BreedControl.h"
#include "engine/graphics/Png.h"
#include "engine/graphics/Sprite.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/multiplayer/ArenaFighters.h"
#include "tests/support/BattleFlow.h"
#include "tests/two_devices/LanDevices.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

using result = BattleController::match_result_;

// A 2 by 2 image needs 2 * 2 * 4 = 16 bytes of RGBA, so the pixel vector has to grow with the
// size. The picture only has to decode; its content is not compared.
std::vector<uint8_t> TinyPng() {
    engine::RgbaImage image{2, 2, std::vector<uint8_t>(16, 200)};
    return *engine::EncodePng(image);
}

// Only the name and the level are set, the two values the tests compare on the far device. All
// four slots hold the same strike, and every other stat stays at the default of Fighter.
Fighter Named(const std::string& name, int32_t level) {
    const std::string strike = PlainMove("Strike", "APL_NOW(Strike,ENM)", "Strike|Effect=EFF_DEC_HP(low)");
    return Fighter{.name = name, .moves = {strike, strike, strike, strike}, .level = level};
}

// The text object keeps its last header after the popup is hidden, so the popup's state is asked
// first and a hidden one reads as "". Like the other helpers here it goes through `Instance`,
// which is the game of the device whose Do runs it, so call it inside a Do.
std::string PopupHeader() {
    PopupController& popups = *PopupController::Instance;
    return popups.curr_popup == PopupController::popup::none ? "" : popups.popup_header_text->text();
}

bool WindowShown(const char* name) { return WindowControl::Instance->GetWindow(name).alive(); }

PlayWithFriendsControl& Friends() { return *PlayWithFriendsControl::Instance; }

// A controller can exist while its state is still unknown, so existence alone does not count as a
// begun battle. The null check comes first because StepUntil also asks this before there is any
// controller.
bool BattleBegun() { return BattleController::Instance && BattleController::Instance->curr_state != BattleController::state::unknown; }

// SetUp leaves every test at the same point: Alice hosts, Bobby has joined her, the match is in
// progress and the delay before the pick has passed, but nobody has picked. Tests change a device
// only inside its Do and let messages travel by stepping both devices together; a message sent
// without a step after it has not been taken yet.
class FriendsMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices.Add(alice);
        devices.Add(bobby);
        devices.StartUp();
        // Open is virtual and SetUp runs after construction, so a derived fixture's own way in is
        // the one used here.
        for (LanDevice* device : {&alice, &bobby}) device->Do([&] { Open(); });
        ASSERT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->joinable_players.size() == 2; }, 3));
        // The list holds two entries, so Bobby looks for Alice by name instead of relying on her
        // position. ClickJoinNib takes the index in that list.
        bobby.Do([&] {
            const auto& players = LobbyControl::Instance->joinable_players;
            for (size_t i = 0; i < players.size(); ++i) {
                if (players[i].username == "Alice") LobbyControl::Instance->ClickJoinNib(static_cast<int32_t>(i));
            }
        });
        ASSERT_TRUE(devices.StepUntil([] { return Friends().match_in_progress; }, 3));
        // The join's popup on each device, then the pick.
        alice.Do([] { EXPECT_EQ(PopupBody(), "Bobby has joined you."); });
        bobby.Do([] {
            EXPECT_EQ(PopupHeader(), "JOIN GAME");
            EXPECT_EQ(PopupBody(), "You have joined Alice.");
        });
        // Without this wait a test would pick before the game itself has moved on to the pick.
        devices.StepSeconds(PlayWithFriendsControl::pick_delay);
    }

    // Each device opens the join list; the arena's tests through its button.
    virtual void Open() { PlayWithFriendsControl::Instance->OpenJoinList([] {}); }

    // The arena's pick on `device`: three fighters loaded, then the hand-over.
    void Pick(LanDevice& device, const std::array<Fighter, 3>& team, std::vector<uint8_t> third_picture = TinyPng()) {
        // The whole hand-over happens in one Do, so no frame runs between loading the fighters and
        // pressing the button.
        device.Do([&] {
            ArenaControl& arena = *ArenaControl::Instance;
            for (int slot = 0; slot < 3; ++slot) {
                // The assignment replaces the whole record, picture included, so the picture bytes
                // must be set after it. Only slot 2 takes the caller's picture, which leaves slots
                // 0 and 1 as good ones to compare with.
                arena.AllyData(slot) = MakeCreature(team[slot]);
                arena.AllyData(slot).mini_image_bytes = slot == 2 ? third_picture : TinyPng();
            }
            arena.playing_against_friends = true;
            PopupController::Instance->HidePopupSimple();
            Friends().PressGotAllFighters();
        });
    }

    // Steps until `done` holds on both, counting on each device how often "Syncing Fighters" came up.
    bool StepCountingSyncPopups(const std::function<bool()>& done, double seconds) {
        // Time is counted in frames at 60 a second: 10 seconds are at most 600 steps. The popups
        // are counted before `done` is asked, so the frame in which the battle begins is counted
        // too.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            for (auto& [device, count, shown] : syncing) {
                device->Do([&, &count = count, &shown = shown] {
                    // The header as last set: the host may show and hide the popup within one frame.
                    const bool now = PopupController::Instance->popup_header_text->text() == "Syncing Fighters";
                    // Only a change to this header counts. If it reads "Syncing Fighters" for ten
                    // frames the count goes up once, and it can go up again only after another
                    // header was seen in between.
                    if (now && !shown) ++count;
                    shown = now;
                });
            }
            // Bobby is asked only when Alice's answer is true, so `done` must be a plain question
            // and not something that has to run on both devices each frame.
            if (alice.Do(done) && bobby.Do(done)) return true;
            devices.Step();
        }
        return false;
    }

    // No step lies between the two picks, so neither device has heard of the other's pick when it
    // makes its own.
    void BothPick() {
        Pick(alice, alice_team);
        Pick(bobby, bobby_team);
    }

    LanDevice alice{"Alice", 2};
    LanDevice bobby{"Bobby", 3};
    // Declared after the two devices it is given, so it is destroyed before them.
    LanDevices devices;
    // The six names and the six levels all differ, so a swapped slot or a device that received its
    // own team back shows up in the comparison.
    const std::array<Fighter, 3> alice_team = {Named("Owlbear", 4), Named("Catfish", 9), Named("Dogfrog", 2)};
    const std::array<Fighter, 3> bobby_team = {Named("Batcow", 7), Named("Snakehen", 3), Named("Ratgoat", 11)};
    struct SyncCount {
        LanDevice* device;
        int count = 0;
        bool shown = false;
    };
    std::array<SyncCount, 2> syncing{SyncCount{&alice}, SyncCount{&bobby}};
};

// A gap of 0 means that both pick without a step between them, so there is no waiting to look at
// and the test skips that part.
struct PickOrder {
    const char* name;
    bool host_first;
    double gap_seconds;
};

class FriendsPickOrderTest : public FriendsMatchTest, public ::testing::WithParamInterface<PickOrder> {};

INSTANTIATE_TEST_SUITE_P(Orders, FriendsPickOrderTest,
                         ::testing::Values(PickOrder{"HostFirst", true, 2}, PickOrder{"JoinerFirst", false, 2},
                                           PickOrder{"SameFrame", true, 0}),
                         [](const auto& which) { return std::string(which.param.name); });

// Whoever picks first, the host alone draws the seed, the arena and who begins, and both devices
// must end up with the same values. Each device must also show the sync popup exactly once.
TEST_P(FriendsPickOrderTest, OneBattleBeginsOnBothFromTheHostsDraws) {
    const PickOrder& order = GetParam();
    LanDevice& first = order.host_first ? alice : bobby;
    LanDevice& second = order.host_first ? bobby : alice;
    // The team belongs to the device and not to the order: Alice has alice_team whether she picks
    // first or second.
    Pick(first, order.host_first ? alice_team : bobby_team);
    if (order.gap_seconds > 0) {
        devices.StepSeconds(order.gap_seconds);
        // The first to pick waits in view of the friend's name; the friend's team is here already.
        first.Do([&] {
            // A failed ASSERT leaves only this lambda, which is enough to keep the next line from
            // searching a window that is not there.
            ASSERT_TRUE(WindowShown(PlayWithFriendsControl::waiting_window));
            engine::GameObject* text = WindowControl::Instance->GetWindow(PlayWithFriendsControl::waiting_window)->Find("Text");
            EXPECT_EQ(text->GetComponent<engine::Text>()->text(), "Waiting for " + second.username + " to pick their fighters");
            EXPECT_FALSE(BattleController::Instance);
        });
        // The second device has not picked yet, so this shows that a team is sent at its owner's
        // pick and does not wait for the other side.
        second.Do([] { EXPECT_TRUE(Friends().i_have_downloaded_their_creatures); });
    }
    Pick(second, order.host_first ? bobby_team : alice_team);
    ASSERT_TRUE(StepCountingSyncPopups(BattleBegun, 10));
    for (const SyncCount& count : syncing) EXPECT_EQ(count.count, 1) << count.device->username;

    // Plain values carried out of each device's Do, so that the two games can be compared side by
    // side afterwards.
    struct Seen {
        int32_t seed, clip;
        bool host_first, you_first;
    };
    const auto seen = [](LanDevice& device, const std::array<Fighter, 3>& theirs, const std::string& other) {
        return device.Do([&] {
            ArenaControl& arena = *ArenaControl::Instance;
            EXPECT_FALSE(arena.is_bot);
            EXPECT_EQ(arena.enemy_username, other);
            EXPECT_EQ(arena.enemy_player_level, 1);
            for (int slot = 0; slot < 3; ++slot) {
                EXPECT_EQ(arena.enemy_levels[slot], theirs[slot].level);
                EXPECT_EQ(arena.EnemyData(slot).stats.Get("Name"), theirs[slot].name);
            }
            EXPECT_FALSE(WindowShown(PlayWithFriendsControl::waiting_window));
            EXPECT_EQ(PopupHeader(), "");
            return Seen{BattleShared::rand_seed, Friends().arena_clip_id, Friends().host_goes_first, arena.you_go_first};
        });
    };
    const Seen at_host = seen(alice, bobby_team, "Bobby"), at_joiner = seen(bobby, alice_team, "Alice");
    EXPECT_EQ(at_host.seed, at_joiner.seed);
    EXPECT_EQ(at_host.clip, at_joiner.clip);
    EXPECT_EQ(at_host.host_first, at_joiner.host_first);
    // host_goes_first means the same on both devices, while you_go_first is each device's own
    // view. If the host draws false, both hold host_first false, Alice has you_first false and
    // Bobby has it true.
    EXPECT_EQ(at_host.you_first, at_host.host_first);
    EXPECT_NE(at_host.you_first, at_joiner.you_first);
}

// A bad picture must not cost the match. The battle still begins, slot 0 shows that good pictures
// are decoded, and slot 2 keeps the 20 bytes it received, the length of the text, but has no
// sprite.
TEST_F(FriendsMatchTest, AnUndecodablePictureLeavesItsFighterWithoutOne) {
    Pick(alice, alice_team);
    const std::string not_a_picture = "not a picture at all";
    Pick(bobby, bobby_team, std::vector<uint8_t>(not_a_picture.begin(), not_a_picture.end()));
    ASSERT_TRUE(devices.StepUntil(BattleBegun, 10));
    alice.Do([] {
        ArenaControl& arena = *ArenaControl::Instance;
        EXPECT_NE(arena.enemy_0_data.image_sprite, nullptr);
        EXPECT_EQ(arena.enemy_2_data.image_sprite, nullptr);
        EXPECT_EQ(arena.enemy_2_data.mini_image_bytes.size(), 20u);
    });
}

TEST_F(FriendsMatchTest, MessagesOutOfStepAreIgnoredAndTheMatchGoesOn) {
    // Ten steps after each message give Bobby time to receive and handle it, so the checks below
    // see its effect and not merely that it is still on its way.
    const auto send = [&](const std::function<void(PlayWithFriendsControl&)>& message) {
        alice.Do([&] { message(Friends()); });
        devices.Step(10);
    };
    // Before either side has picked: no battle, no acknowledgement.
    send([](PlayWithFriendsControl& friends) { friends.SendBeginBattle(); });
    // Bobby has sent no fighters, so there is nothing to acknowledge. Were this taken, he would
    // believe that Alice already has his team before he has picked one.
    send([](PlayWithFriendsControl& friends) { friends.SendSyncComplete(); });
    bobby.Do([] {
        EXPECT_FALSE(BattleController::Instance);
        EXPECT_FALSE(Friends().opponent_has_downloaded_my_creatures);
        EXPECT_TRUE(Friends().match_in_progress);
    });
    BothPick();
    ASSERT_TRUE(devices.StepUntil(BattleBegun, 10));
    // Once the battle has begun no step of the pick is taken again.
    send([](PlayWithFriendsControl& friends) {
        friends.SendCombatantsSelectionComplete();
        friends.SendBeginBattle();
    });
    // A repeated pick or start must neither bring up a popup over the running battle nor count as
    // the friend leaving.
    bobby.Do([] {
        EXPECT_EQ(PopupHeader(), "");
        EXPECT_FALSE(ArenaControl::Instance->opponent_left);
        EXPECT_TRUE(Friends().match_in_progress);
    });
}

// A peer that keeps no order on the channel: its pick was lost and comes
// again after its fighters, which stand for it.
TEST_F(FriendsMatchTest, TheFightersOvertakingThePickStandForIt) {
    // The fighters are sent directly and the flag is set by hand, because PressGotAllFighters
    // would go through the normal pick, and here the pick must arrive last.
    alice.Do([&] {
        ArenaControl& arena = *ArenaControl::Instance;
        for (int slot = 0; slot < 3; ++slot) arena.AllyData(slot) = MakeCreature(alice_team[slot]);
        const std::vector<uint8_t> png = TinyPng();
        Friends().i_have_picked_my_creatures = true;
        Friends().StartSendingCreatures(1, png, arena.ally_0_data.stats, png, arena.ally_1_data.stats, png,
                                        arena.ally_2_data.stats);
    });
    devices.Step(10);
    bobby.Do([&] {
        EXPECT_TRUE(Friends().opponent_has_picked_creatures);
        EXPECT_TRUE(Friends().i_have_downloaded_their_creatures);
        EXPECT_EQ(ArenaControl::Instance->enemy_0_data.stats.Get("Name"), alice_team[0].name);
    });
    alice.Do([] {
        // Bobby acknowledges the team although he has not picked. The late pick then goes out, and
        // the battle after his own pick shows that it did not upset the sync.
        EXPECT_TRUE(Friends().opponent_has_downloaded_my_creatures);
        Friends().SendCombatantsSelectionComplete();
    });
    Pick(bobby, bobby_team);
    ASSERT_TRUE(devices.StepUntil(BattleBegun, 10));
}

// The host's device sends what the joiner cannot fight with: both end the match with a message.
enum class Spoilt { level, arena };

class FriendsSpoiltTest : public FriendsMatchTest, public ::testing::WithParamInterface<Spoilt> {};

INSTANTIATE_TEST_SUITE_P(Kinds, FriendsSpoiltTest, ::testing::Values(Spoilt::level, Spoilt::arena),
                         [](const auto& which) { return std::string(which.param == Spoilt::level ? "Level" : "Arena"); });

// Bobby picks first, so he is ready to fight when the host's data arrives. In the level case the
// fighters themselves end the match; in the arena case they are good and only the later
// "BeginBattle" does.
TEST_P(FriendsSpoiltTest, BothDevicesEndTheMatchWithAMessage) {
    const std::vector<uint8_t> png = TinyPng();
    Pick(bobby, bobby_team);
    devices.Step(10);
    // The host sends its team without picking, so it never draws: the test sends its "BeginBattle".
    alice.Do([&] {
        std::array<CreatureStats, 3> stats;
        for (int slot = 0; slot < 3; ++slot) stats[slot] = MakeCreature(alice_team[slot]).stats;
        // Text where a number belongs, in the middle fighter only: one bad creature is enough to
        // refuse the team. The message has to name the key in quotes, which the check below looks
        // for.
        if (GetParam() == Spoilt::level) stats[1].Set("level", "ten");
        Friends().SendCombatantsSelectionComplete();
        Friends().StartSendingCreatures(1, png, stats[0], png, stats[1], png, stats[2]);
    });
    devices.Step(10);
    if (GetParam() == Spoilt::arena) {
        alice.Do([] {
            // SendBeginBattle takes no arguments, so the arena that the joiner must refuse is put
            // in the field beforehand.
            Friends().arena_clip_id = 9;
            Friends().SendBeginBattle();
        });
    }
    devices.Step(10);
    bobby.Do([] {
        EXPECT_EQ(PopupHeader(), "GAME OVER");
        EXPECT_NE(PopupBody().find(GetParam() == Spoilt::level ? "\"level\"" : "arena"), std::string::npos) << PopupBody();
        EXPECT_FALSE(Friends().match_in_progress);
        EXPECT_FALSE(BattleController::Instance);
    });
    alice.Do([] {
        EXPECT_EQ(PopupBody(), "Opponent gave up!");
        EXPECT_FALSE(Friends().match_in_progress);
    });
    // The joiner closes the channel once its goodbye had time to arrive.
    devices.StepSeconds(1.2);
    bobby.Do([] { EXPECT_FALSE(UdpUtilities::Instance->channel().running()); });
}

// The order matters: the test compares with `>=` to tell whether a battle was begun, and
// LeftAtName uses the value as an index. A new step needs its place in this order and a name at
// the same place in kNames.
enum class LeftAt { pick, waiting, battle, result };

class FriendLeavesTest : public FriendsMatchTest, public ::testing::WithParamInterface<LeftAt> {};

std::string LeftAtName(const ::testing::TestParamInfo<LeftAt>& which) {
    static constexpr std::array<const char*, 4> kNames = {"AtThePick", "WhileWaiting", "InBattle", "AfterTheResult"};
    return kNames[static_cast<size_t>(which.param)];
}

INSTANTIATE_TEST_SUITE_P(Steps, FriendLeavesTest, ::testing::Values(LeftAt::pick, LeftAt::waiting, LeftAt::battle, LeftAt::result),
                         LeftAtName);

// The friend's device goes silent (its channel ends): after the heartbeat's time-out the host shows it by state.
TEST_P(FriendLeavesTest, TheHostShowsItByState) {
    const LeftAt step = GetParam();
    // Each step builds on the one before: at the pick nobody has picked, while waiting only Alice
    // has, and for the last two both have and the battle runs.
    if (step != LeftAt::pick) Pick(alice, alice_team);
    if (step == LeftAt::waiting) devices.StepSeconds(1.2);
    if (step >= LeftAt::battle) {
        Pick(bobby, bobby_team);
        ASSERT_TRUE(devices.StepUntil(BattleBegun, 10));
    }
    // The outcome is written in by hand, which spares playing the battle to its end; the host then
    // holds a decided match when the friend goes.
    if (step == LeftAt::result) alice.Do([] { BattleController::Instance->match_result = result::win; });
    bobby.Do([] { LobbyControl::Instance->ExitMatch(); });
    ASSERT_TRUE(devices.StepUntil([] { return !UdpUtilities::Instance->channel().running(); }, 13));
    devices.Step(2);
    alice.Do([&] {
        EXPECT_FALSE(Friends().match_in_progress);
        EXPECT_FALSE(Friends().move_received);
        EXPECT_FALSE(WindowShown(PlayWithFriendsControl::waiting_window));
        // Only a battle still undecided is marked as left by the opponent. Before it there is just
        // the popup, and after a result the host shows nothing, since the match was already over.
        EXPECT_EQ(ArenaControl::Instance->opponent_left, step == LeftAt::battle);
        if (step == LeftAt::result) EXPECT_EQ(PopupHeader(), "");
        else EXPECT_EQ(PopupBody(), "Opponent gave up!");
    });
}

// The shipped game's way in: the arena's button, the join, the pick on the saved grid, the battle.
class FriendsArenaTest : public FriendsMatchTest {
protected:
    void Open() override {
        const std::string prefix = engine::PlayerPrefs::GetString("username");
        // The fighters get names and levels that tell where they came from: on Alice's device id 1
        // is "Alice1" at level 2 and id 3 is "Alice3" at level 4. They must be saved before the
        // button is pressed, as the pick chooses among saved creatures.
        for (int32_t id = 1; id <= 3; ++id) ASSERT_TRUE(SavedFighter(Strong(prefix + std::to_string(id), id + 1), id).Resave());
        MenuController::Instance->FullyHideMenuElements();
        MenuController::Instance->menu_open = false;
        ArenaControl::Instance->PressPlayWithFriendsWifi();
    }
};

TEST_F(FriendsArenaTest, TheWifiButtonLeadsThroughThePickToOneBattle) {
    devices.StepSeconds(0.5);
    for (LanDevice* device : {&alice, &bobby}) {
        device->Do([] {
            ASSERT_TRUE(WindowShown("Arena - Fighter Pick Buttons"));
            PopupController::Instance->PressPopupOkay();
            ArenaControl& arena = *ArenaControl::Instance;
            // The button acts on the animal clicked last, so the id is set before each press.
            // Three presses fill the slots in the order 1, 2, 3, and a fourth with the team
            // complete starts the match.
            for (const char* id : {"1", "2", "3"}) {
                BreedControl::Instance->prev_clicked_breeder_animal = id;
                arena.PressAddRemoveOnPickCompanions();
            }
            arena.PressAddRemoveOnPickCompanions();  // START
        });
    }
    ASSERT_TRUE(devices.StepUntil(BattleBegun, 10));
    for (auto [device, other] : {std::pair{&alice, &bobby}, std::pair{&bobby, &alice}}) {
        device->Do([other = other] {
            ArenaControl& arena = *ArenaControl::Instance;
            EXPECT_EQ(arena.enemy_username, other->username);
            for (int32_t slot = 0; slot < 3; ++slot) {
                EXPECT_EQ(arena.EnemyData(slot).stats.Get("Name"), other->username + std::to_string(slot + 1));
                // Slot 0 holds id 1, saved at level 2, so the level is the slot plus 2 and the
                // number in the name is the slot plus 1. Together they show that the order of the
                // pick survived the sync.
                EXPECT_EQ(arena.enemy_levels[slot], slot + 2);
                EXPECT_NE(arena.EnemyData(slot).image_sprite, nullptr);
            }
        });
    }
}

}  // namespace
}  // namespace zorbel::testing
