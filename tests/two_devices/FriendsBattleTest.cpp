// A friends match on two devices, each the whole game in a World of its own
// thread, joined by the game channel over loopback and stepped in lock-step.
// Both run the same battle from the same seed; only the moves cross the wire.
// Whole matches from the pick also run through a relay that loses datagrams.
#include "battle/BattleController.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/core/World.h"
#include "engine/graphics/Png.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/PlayWithFriendsControl.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/support/BattleFlow.h"
#include "tests/multiplayer/ChannelHarness.h"
#include "tests/support/GameWorld.h"
#include "menus/MenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace zorbel::testing {
namespace {

using state = BattleController::state;
using result = BattleController::match_result_;

constexpr int32_t kSeed = -77031;

// Keeps every draw of the session random it stands in front of.
class RecordingRandom final : public RandomSource {
public:
    explicit RecordingRandom(std::unique_ptr<RandomSource> inner) : inner_(std::move(inner)) {}
    double NextDouble() override {
        draws.push_back(inner_->NextDouble());
        return draws.back();
    }
    std::vector<double> draws;

private:
    std::unique_ptr<RandomSource> inner_;
};

std::string RandMove(const std::string& name, const std::string& apply, const std::string& pick) {
    return PlainMove(name, apply,
                     name + "|Effect=RAND(" + pick + ")\nFire|Effect=EFF_DEC_HP(med)\nIce|Effect=EFF_DEC_HP(low). EFF_DEC_DG(low)\n"
                     "Ward|Effect=EFF_REF_DMG(high). LAST. LENGTH(long)\nMend|Effect=EFF_INC_HP(low)\nHaste|Effect=EFF_INC_DG(low). LAST");
}

// Every slot draws: a strike, a teammate's ward or heal, one's own ward, and a strike on everyone.
Fighter Duelist(const std::string& name) {
    return Fighter{.name = name,
                   .moves = {RandMove("Pick", "APL_NOW(Pick,ENM)", "Fire,Ice"), RandMove("Guard", "APL_NOW(Guard,ALI)", "Ward,Mend"),
                             RandMove("Mirror", "APL_NOW(Mirror,SLF)", "Haste,Mend"), RandMove("Storm", "APL_NOW(Storm,EVR)", "Fire,Ice")},
                   .level = 12, .vitality = 20, .attack = 700, .defense = 0, .accuracy = 300, .dodge = 60, .luck = 50};
}

// Plays a device's own turns: it opens the move panel, goes back, picks
// another fighter and tries the moves in turn (a refused one is dismissed).
struct FriendlyPlayer {
    int32_t turn = -1;
    bool went_back = false;
    int32_t next_move = 0;
    int32_t own_turns = 0;

    bool saw_reflection = false;

    void Act(BattleController& battle) {
        for (const auto& applicator : battle.applicators_to_apply) {
            saw_reflection = saw_reflection || (applicator->n_reflects > 0 && applicator->played_animation);
        }
        PopupController& popups = *PopupController::Instance;
        if (popups.curr_popup != PopupController::popup::none) {
            popups.PressPopupOkay();
            next_move = 0;
            return;
        }
        const auto able = [](const engine::Ref<Ally>& view) {
            return view && !view->generic_combatant->dead && !view->generic_combatant->IsStunned();
        };
        switch (battle.curr_state) {
            case state::you_pick_an_ally_to_go: {
                if (battle.total_turns != turn) {
                    // A new own turn: a teammate's ward or heal first, then strikes, one's own move and the storm.
                    turn = battle.total_turns;
                    went_back = false;
                    static constexpr int32_t kRotation[] = {1, 0, 0, 2, 0, 3};
                    next_move = kRotation[own_turns++ % 6];
                }
                std::vector<Ally*> ready;
                for (auto& view : battle.allies) {
                    if (able(view)) ready.push_back(view.get());
                }
                if (!ready.empty()) battle.OnClickTarget(went_back ? ready.back() : ready.front());
                return;
            }
            case state::you_pick_a_move:
                if (!battle.decision_section_pick_a_move->activeInHierarchy()) return;
                if (!went_back) {
                    went_back = true;
                    battle.PressCancelMove();
                    return;
                }
                battle.ClickMoveButton(next_move);
                return;
            case state::you_pick_an_enemy_to_attack:
                for (auto& view : battle.enemies) {
                    if (view && !view->generic_combatant->dead) return battle.OnClickTarget(view.get());
                }
                return;
            case state::you_pick_an_ally_to_affect:
                for (auto& view : battle.allies) {
                    if (view && !view->generic_combatant->dead && view->ally_id != battle.id_performing_move_) {
                        return battle.OnClickTarget(view.get());
                    }
                }
                return;
            default: return;
        }
    }
};

struct Device {
    explicit Device(bool host)
        : is_host(host), game([](engine::WorldOptions& options) { options.thread = engine::WorldThread::Own; }) {}
    bool is_host;
    GameWorld game;
    RecordingRandom* session = nullptr;
    FriendlyPlayer player;
    engine::World& world() { return game.world(); }
};

class FriendsBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartUp();
        Connect();
    }

    void StartUp() {
        host.game.LoadGame();
        joiner.game.LoadGame();
        ASSERT_TRUE(StepUntil([] { return GameWorld::StartUpComplete(); }, 30));
    }

    void Step() {
        auto a = host.world().StepAsync(1);
        auto b = joiner.world().StepAsync(1);
        a.get();
        b.get();
        if (relay) relay->Pump();
    }
    // `done` runs on each device's thread; both must hold.
    bool StepUntil(const std::function<bool()>& done, double seconds, bool play = false) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            bool both = true;
            for (Device* device : {&host, &joiner}) {
                both = device->world().Invoke([&] {
                    if (play && BattleController::Instance) device->player.Act(*BattleController::Instance);
                    return done();
                }) && both;
            }
            if (both) return true;
            Step();
        }
        return false;
    }

    // Joins the two, through a relay that loses datagrams when `faults` asks.
    void Connect(std::optional<test::LinkFaults> faults = std::nullopt, uint32_t seed = 11) {
        for (Device* device : {&host, &joiner}) {
            device->world().Invoke([device] {
                LobbyControl& lobby = *LobbyControl::Instance;
                lobby.is_host = device->is_host;
                (device->is_host ? lobby.host_listen : lobby.client_connect) = test::OpenLoopbackSocket();
                lobby.on_receive_data = [](PacketCollection& body) {
                    if (!PlayWithFriendsControl::Instance->ProcessReceiveData(body)) ADD_FAILURE() << body.GetString("type");
                };
            });
        }
        const auto endpoint = [](Device& device) {
            return device.world().Invoke([] {
                LobbyControl& lobby = *LobbyControl::Instance;
                return (lobby.is_host ? lobby.host_listen : lobby.client_connect)->LocalEndpoint();
            });
        };
        const auto host_ep = endpoint(host), joiner_ep = endpoint(joiner);
        if (faults) relay.emplace(host_ep, joiner_ep, *faults, seed);
        const auto host_seen = relay ? relay->face_b() : host_ep, joiner_seen = relay ? relay->face_a() : joiner_ep;
        host.world().Invoke([&] {
            LobbyControl& lobby = *LobbyControl::Instance;
            lobby.join_succeeded = true;
            PacketCollection join;
            join.AddString("type", "JoinSucceed");
            join.AddString("username", "Hosty");
            ASSERT_TRUE(UdpUtilities::Instance->SendData(join).ok());
            UdpUtilities::Instance->StartSendReceiveGameData(*lobby.host_listen, joiner_seen);
        });
        joiner.world().Invoke([&] {
            UdpUtilities::Instance->StartSendReceiveGameData(*LobbyControl::Instance->client_connect, host_seen);
            LobbyControl::Instance->joining_host = host_seen;
        });
        ASSERT_TRUE(StepUntil([] { return LobbyControl::Instance->join_succeeded; }, 5));
    }

    // Both devices begin the same battle: the host's team is the host's allies
    // and the joiner's enemies, the host moves first.
    void BeginBattle() {
        const std::array<Fighter, 3> hosts = {Duelist("Owlbear"), Duelist("Catfish"), Duelist("Dogfrog")};
        const std::array<Fighter, 3> joiners = {Duelist("Batcow"), Duelist("Snakehen"), Duelist("Ratgoat")};
        for (Device* device : {&host, &joiner}) {
            device->world().Invoke([&] {
                MenuController::Instance->FullyHideMenuElements();
                FillMatchRecord(device->is_host ? hosts : joiners, device->is_host ? joiners : hosts, device->is_host);
                ArenaControl& arena = *ArenaControl::Instance;
                arena.is_bot = false;
                arena.playing_against_friends = true;
                arena.enemy_username = device->is_host ? "Jo" : "Hosty";
                PlayWithFriendsControl::Instance->arena_clip_id = 2;
                // Joined by hand: the match is under way as after the lobby's join.
                PlayWithFriendsControl::Instance->match_in_progress = true;
                BattleShared::CreateNewSessionRand(kSeed);
                auto recording = std::make_unique<RecordingRandom>(std::move(BattleShared::session_rand));
                device->session = recording.get();
                BattleShared::session_rand = std::move(recording);
                ASSERT_TRUE(arena.BeginBattleGeneric());
            });
        }
    }

    // Each device picks its team, as the arena hands it over, and the two
    // sync it over the channel until the host's draws begin the battle.
    void PickAndSync(const std::array<Fighter, 3>& hosts, const std::array<Fighter, 3>& joiners) {
        for (Device* device : {&host, &joiner}) {
            device->world().Invoke([] {
                ArenaControl::Instance->playing_against_friends = true;
                PlayWithFriendsControl::Instance->GotoCharacterSelect();
            });
        }
        StepUntil([] { return false; }, PlayWithFriendsControl::pick_delay + 0.25);
        for (Device* device : {&host, &joiner}) {
            device->world().Invoke([&] {
                MenuController::Instance->FullyHideMenuElements();
                ArenaControl& arena = *ArenaControl::Instance;
                const std::array<Fighter, 3>& team = device->is_host ? hosts : joiners;
                for (int slot = 0; slot < 3; ++slot) {
                    arena.AllyData(slot) = MakeCreature(team[slot]);
                    arena.AllyData(slot).mini_image_bytes = NoisePng(slot);
                }
                PopupController::Instance->HidePopupSimple();
                PlayWithFriendsControl::Instance->PressGotAllFighters();
            });
        }
    }

    struct Outcome {
        result match;
        std::array<int32_t, 3> mine, theirs;
        int32_t turns;
        bool left;
    };
    // On the device's thread.
    static Outcome ReadHere() {
        const BattleController& battle = *BattleController::Instance;
        Outcome outcome{battle.match_result, {}, {}, battle.total_turns, ArenaControl::Instance->opponent_left};
        for (int slot = 0; slot < 3; ++slot) {
            outcome.mine[slot] = battle.allies[slot]->generic_combatant->curr_hp;
            outcome.theirs[slot] = battle.enemies[slot]->generic_combatant->curr_hp;
        }
        return outcome;
    }
    static Outcome Read(Device& device) { return device.world().Invoke(ReadHere); }
    // The same battle on both: one's win is the other's loss, the same hit points on either side, the same turns.
    static void ExpectTheSameMatch(const Outcome& at_host, const Outcome& at_joiner) {
        const auto mirrored = [](result r) { return r == result::win ? result::loss : r == result::loss ? result::win : r; };
        EXPECT_EQ(at_joiner.match, mirrored(at_host.match));
        EXPECT_EQ(at_host.mine, at_joiner.theirs);
        EXPECT_EQ(at_host.theirs, at_joiner.mine);
        EXPECT_EQ(at_host.turns, at_joiner.turns);
        EXPECT_FALSE(at_host.left || at_joiner.left);
    }

    // A picture of a few chunks, as a saved creature's is.
    static std::vector<uint8_t> NoisePng(int slot) {
        std::mt19937 noise(static_cast<uint32_t>(slot));
        engine::RgbaImage image{40, 40, std::vector<uint8_t>(40 * 40 * 4)};
        for (uint8_t& byte : image.pixels) byte = static_cast<uint8_t>(noise());
        return *engine::EncodePng(image);
    }

    Device host{true};
    Device joiner{false};
    std::optional<test::DatagramRelay> relay;
};

TEST_F(FriendsBattleTest, BothDevicesPlayTheSameBattleWithTheSameDraws) {
    ASSERT_NO_FATAL_FAILURE(BeginBattle());
    // To the outcome, or 60 turns: the state is compared either way.
    ASSERT_TRUE(StepUntil([] {
        const BattleController* battle = BattleController::Instance.get();
        return battle && (battle->match_result != result::undefined || battle->total_turns >= 60) &&
               battle->curr_state != state::unknown;
    }, 1200, true));

    const Outcome at_host = Read(host), at_joiner = Read(joiner);
    ExpectTheSameMatch(at_host, at_joiner);
    EXPECT_GT(at_host.turns, 20);
    EXPECT_TRUE(host.player.saw_reflection || joiner.player.saw_reflection);
    EXPECT_GT(host.session->draws.size(), 20u);
    EXPECT_EQ(host.session->draws, joiner.session->draws);
}

TEST_F(FriendsBattleTest, AMoveThatCannotBePlayedEndsTheMatchOnBothDevices) {
    ASSERT_NO_FATAL_FAILURE(BeginBattle());
    ASSERT_TRUE(StepUntil([] { return BattleController::Instance && BattleController::Instance->curr_state != state::unknown; }, 15));
    // The host's device sends a move of a fighter it does not have.
    host.world().Invoke([] { PlayWithFriendsControl::Instance->SendMove(5, 0, {{"0", "0"}}); });
    ASSERT_TRUE(StepUntil([] { return ArenaControl::Instance->opponent_left; }, 5));
    joiner.world().Invoke([] { EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "DESYNC"); });
    host.world().Invoke([] {
        EXPECT_EQ(PopupController::Instance->popup_body_text->text(), "Opponent gave up!");
        EXPECT_EQ(BattleController::Instance->match_result, result::undefined);
    });
}

// The whole match, from the pick, over a link that loses datagrams: a
// message's first copy lost (so that what was sent after it arrives first),
// or a fifth of all datagrams each way.
struct Loss {
    const char* name;
    double drop;                // of every datagram, either way
    const char* first_copy_of;  // a message whose first copy is lost
    bool from_host;             // and the device that sends it
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class FriendsOverALossyLinkTest : public FriendsBattleTest, public ::testing::WithParamInterface<Loss> {
protected:
    void SetUp() override {
        StartUp();
        Connect(test::LinkFaults{.drop = GetParam().drop}, 23);
        if (const char* text = GetParam().first_copy_of) {
            relay->drop_if = [this, lost = std::string(text), from_host = GetParam().from_host](
                                 std::span<const uint8_t> datagram, bool a_to_b) {
                const bool holds = std::search(datagram.begin(), datagram.end(), lost.begin(), lost.end()) != datagram.end();
                if (!holds || a_to_b != from_host || lost_copies > 0) return false;
                ++lost_copies;
                return true;
            };
        }
    }
    // The sync's flags, for a match that stalled.
    static std::string Steps(Device& device) {
        return device.world().Invoke([] {
            const PlayWithFriendsControl& friends = *PlayWithFriendsControl::Instance;
            return std::string(friends.i_have_picked_my_creatures ? "picked" : "not picked") +
                   (friends.opponent_has_picked_creatures ? ", the friend picked" : "") +
                   (friends.i_have_downloaded_their_creatures ? ", has the friend's team" : "") +
                   (friends.opponent_has_downloaded_my_creatures ? ", the friend has its team" : "") +
                   (BattleController::Instance ? ", in battle" : "");
        });
    }
    int lost_copies = 0;
};

INSTANTIATE_TEST_SUITE_P(
    Losses, FriendsOverALossyLinkTest,
    ::testing::Values(Loss{"TheJoinersPickOvertakenByItsFighters", 0, "CombatantsSelectionComplete", false},
                      Loss{"TheHostsPickOvertakenByItsFighters", 0, "CombatantsSelectionComplete", true},
                      Loss{"AFifthOfAll", 0.2, nullptr, false}),
    [](const auto& loss) { return std::string(loss.param.name); });

TEST_P(FriendsOverALossyLinkTest, BothDevicesPlayTheSameBattle) {
    const std::array<Fighter, 3> hosts = {Duelist("Owlbear"), Duelist("Catfish"), Duelist("Dogfrog")};
    const std::array<Fighter, 3> joiners = {Duelist("Batcow"), Duelist("Snakehen"), Duelist("Ratgoat")};
    PickAndSync(hosts, joiners);
    // Each device notes the hit points as each of its turns ends, to 30 turns or the result.
    constexpr int32_t kTurns = 30;
    std::map<int32_t, Outcome> at_host, at_joiner;
    const auto played = [&](Device& device, std::map<int32_t, Outcome>& turns) {
        return device.world().Invoke([&] {
            BattleController* battle = BattleController::Instance.get();
            if (battle == nullptr || battle->curr_state == state::unknown) return false;
            device.player.Act(*battle);
            turns.try_emplace(battle->total_turns, ReadHere());
            return battle->match_result != result::undefined || battle->total_turns >= kTurns;
        });
    };
    bool both = false;
    for (int frame = 0; frame < 900 * 60 && !both; ++frame) {
        both = played(host, at_host);
        both = played(joiner, at_joiner) && both;
        if (!both) Step();
    }
    ASSERT_TRUE(both) << "the match stalled: " << Steps(host) << " at the host, " << Steps(joiner) << " at the joiner";
    if (GetParam().first_copy_of) {
        EXPECT_EQ(lost_copies, 1);
    }
    for (const auto& [turn, seen] : at_host) {
        if (!at_joiner.contains(turn)) continue;
        SCOPED_TRACE("turn " + std::to_string(turn));
        ExpectTheSameMatch(seen, at_joiner.at(turn));
    }
    const Outcome& first = at_host.begin()->second;
    const Outcome last = Read(host);
    EXPECT_TRUE(last.mine != first.mine || last.theirs != first.theirs) << "no fighter was hurt";
}

}  // namespace
}  // namespace zorbel::testing
