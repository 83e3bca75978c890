// A friends match on two devices, each the whole game in a World of its own
// thread, joined by the game channel over loopback and stepped in lock-step.
// Both run the same battle from the same seed; only the moves cross the wire.
#include "battle/BattleController.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/core/World.h"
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

#include <memory>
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
        host.game.LoadGame();
        joiner.game.LoadGame();
        ASSERT_TRUE(StepUntil([] { return GameWorld::StartUpComplete(); }, 30));
        Connect();
    }

    void Step() {
        auto a = host.world().StepAsync(1);
        auto b = joiner.world().StepAsync(1);
        a.get();
        b.get();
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

    void Connect() {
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
        host.world().Invoke([&] {
            LobbyControl& lobby = *LobbyControl::Instance;
            lobby.join_succeeded = true;
            PacketCollection join;
            join.AddString("type", "JoinSucceed");
            join.AddString("username", "Hosty");
            ASSERT_TRUE(UdpUtilities::Instance->SendData(join).ok());
            UdpUtilities::Instance->StartSendReceiveGameData(*lobby.host_listen, joiner_ep);
        });
        joiner.world().Invoke([&] {
            UdpUtilities::Instance->StartSendReceiveGameData(*LobbyControl::Instance->client_connect, host_ep);
            LobbyControl::Instance->joining_host = host_ep;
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

    Device host{true};
    Device joiner{false};
};

TEST_F(FriendsBattleTest, BothDevicesPlayTheSameBattleWithTheSameDraws) {
    BeginBattle();
    // To the outcome, or 60 turns: the state is compared either way.
    ASSERT_TRUE(StepUntil([] {
        const BattleController* battle = BattleController::Instance.get();
        return battle && (battle->match_result != result::undefined || battle->total_turns >= 60) &&
               battle->curr_state != state::unknown;
    }, 1200, true));

    struct Outcome {
        result match;
        std::array<int32_t, 3> mine, theirs;
        int32_t turns;
        bool left;
    };
    const auto read = [](Device& device) {
        return device.world().Invoke([] {
            const BattleController& battle = *BattleController::Instance;
            Outcome outcome{battle.match_result, {}, {}, battle.total_turns, ArenaControl::Instance->opponent_left};
            for (int slot = 0; slot < 3; ++slot) {
                outcome.mine[slot] = battle.allies[slot]->generic_combatant->curr_hp;
                outcome.theirs[slot] = battle.enemies[slot]->generic_combatant->curr_hp;
            }
            return outcome;
        });
    };
    const Outcome at_host = read(host), at_joiner = read(joiner);
    const auto mirrored = [](result r) { return r == result::win ? result::loss : r == result::loss ? result::win : r; };
    EXPECT_EQ(at_joiner.match, mirrored(at_host.match));
    EXPECT_EQ(at_host.mine, at_joiner.theirs);
    EXPECT_EQ(at_host.theirs, at_joiner.mine);
    EXPECT_EQ(at_host.turns, at_joiner.turns);
    EXPECT_GT(at_host.turns, 20);
    EXPECT_TRUE(host.player.saw_reflection || joiner.player.saw_reflection);
    EXPECT_FALSE(at_host.left || at_joiner.left);
    EXPECT_GT(host.session->draws.size(), 20u);
    EXPECT_EQ(host.session->draws, joiner.session->draws);
}

TEST_F(FriendsBattleTest, AMoveThatCannotBePlayedEndsTheMatchOnBothDevices) {
    BeginBattle();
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

}  // namespace
}  // namespace zorbel::testing
