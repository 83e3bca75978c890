// The recommendation exchange between two whole games over loopback: who
// recommended whom, settled by the host's history check or its player's
// choice, the token paid on both devices or on neither, and messages that
// come twice or out of turn paying nothing.
#include "core/MainController.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/RewardsControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/two_devices/LanDevices.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

using Stage = RewardsControl::recommendation_stage;
using Popup = PopupController::popup;

// Reads the prefs of whichever World is current on the calling thread, so tests call it inside a
// device's Do. A key that was never written reads as "", which lets a check for "" mean "nothing
// recorded".
std::string Stored(const char* key) { return engine::World::Current().prefs().GetString(key, ""); }
int32_t StoredInt(const char* key) { return engine::World::Current().prefs().GetInt(key, 0); }

std::string WindowText(const char* window, const char* path) {
    engine::GameObject* root = WindowControl::Instance->GetWindow(window).get();
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
}

Popup CurrentPopup() { return PopupController::Instance->curr_popup; }
// Sends straight through the calling device's channel, past RewardsControl, so the sender's own
// stage has no say in what goes out. Without `i_recommended` the field is left out of the message
// altogether. A failed ASSERT here returns from Forge alone; the calling lambda goes on.
void Forge(const char* type, std::optional<bool> i_recommended = std::nullopt) {
    PacketCollection message;
    message.AddString("type", type);
    if (i_recommended) message.AddBool("I_recommended", *i_recommended);
    ASSERT_TRUE(UdpUtilities::Instance->SendData(message));
}

class RecommendationTest : public ::testing::Test {
protected:
    // Only prefs are written here. The games start in Join, which leaves each test room to add
    // recommendation history that start-up will then find.
    void SetUp() override {
        for (LanDevice* device : {&alice, &bobby}) {
            device->game.prefs().SetString("age_gate", "is_adult");
            device->game.prefs().SetInt("terms_accepted", 1);
            devices.Add(*device);
        }
    }

    // Both devices open the exchange from the rewards screen; Bobby joins Alice,
    // the host, once `before_bobby_joins` has run on his device.
    void Join(const std::function<void()>& before_bobby_joins = [] {}) {
        devices.StartUp();
        for (LanDevice* device : {&alice, &bobby}) {
            device->Do([] {
                // Clears whatever popup start-up left showing, so the next check sees the one that
                // ClickedRecommendation opens.
                PopupController::Instance->HidePopupSimple();
                RewardsControl::Instance->ClickedRecommendation();
                ASSERT_EQ(CurrentPopup(), Popup::reward_send_receive_ask);
                engine::GameObject* ask = WindowControl::Instance->GetWindow("Popup - Reward SendReceive").get();
                ASSERT_NE(ask, nullptr);
                ask->Find("send receive")->GetComponent<engine::Button>()->Press();
            });
        }
        // Both entries must be listed before the join: the loop below looks for Alice by name and
        // would click nothing if she were absent.
        ASSERT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->joinable_players.size() == 2; }, 3));
        const std::string host = alice.address;
        bobby.Do([&] {
            // Runs before the click, so a callback swapped here is already in place when the join
            // is answered.
            before_bobby_joins();
            const auto& players = LobbyControl::Instance->joinable_players;
            for (size_t i = 0; i < players.size(); ++i) {
                if (players[i].username == "Alice") LobbyControl::Instance->ClickJoinNib(static_cast<int32_t>(i));
            }
            // Named as listed before her answer comes, which her first message may overtake.
            EXPECT_EQ(LobbyControl::Instance->other_player_name, "Alice");
        });
        // A successful join says nothing yet about the exchange itself, so each test then waits
        // for the popup it expects.
        ASSERT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->join_succeeded; }, 3));
    }

    Stage StageOf(LanDevice& device) { return device.Do([] { return RewardsControl::Instance->recommendation; }); }

    // Steps for a fixed time whatever happens. Checks that something did not happen need this,
    // since a StepUntil on an unchanged state would return at once and prove nothing.
    void Settle(double seconds = 1) { devices.StepSeconds(seconds); }

    LanDevice alice{"Alice", 2};
    LanDevice bobby{"Bobby", 3};
    LanDevices devices;
};

TEST_F(RecommendationTest, NeitherHasARecommenderSoTheHostsPlayerChoosesAndBothArePaid) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // The two devices come to rest on different popups, so the shared condition accepts either;
    // the asserts that follow pin down which device shows which.
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::reward_pick_who || CurrentPopup() == Popup::reward_loading; }, 3));
    alice.Do([] {
        ASSERT_EQ(CurrentPopup(), Popup::reward_pick_who);
        EXPECT_EQ(WindowText("Rewards - page Pick Who", "Confirmation Buttons/I recommend/Text"),
                  "I am recommending Zorbel to Bobby");
    });
    bobby.Do([] {
        ASSERT_EQ(CurrentPopup(), Popup::reward_loading);
        EXPECT_EQ(WindowText("Rewards - page Loading", "Waiting/Text"), "Waiting for Alice to make a decision");
    });
    alice.Do([] {
        WindowControl::Instance->GetWindow("Rewards - page Pick Who")
            ->Find("Confirmation Buttons/I recommend")
            ->GetComponent<engine::Button>()
            ->Press();
    });
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::reward_success; }, 3));
    alice.Do([] {
        // One choice writes mirrored records: the recommender stores the friend's name and counts
        // 1, while the friend stores who recommended them and keeps a count of 0.
        EXPECT_EQ(Stored("player_I_recommended_i"), "Bobby");
        EXPECT_EQ(StoredInt("n_players_I_have_recommended"), 1);
        EXPECT_EQ(Stored("player_who_recommended_me"), "");
    });
    bobby.Do([] {
        EXPECT_EQ(Stored("player_who_recommended_me"), "Alice");
        EXPECT_EQ(StoredInt("n_players_I_have_recommended"), 0);
    });
    for (LanDevice* device : {&alice, &bobby}) {
        device->Do([] {
            // The token does not depend on the role: recommender and recommended each end with
            // exactly one, and both are marked as having had it.
            EXPECT_EQ(StoredInt("reward_tokens"), 1);
            EXPECT_EQ(StoredInt("got_recommender_token"), 1);
            EXPECT_TRUE(WindowText("Rewards - page Success", "Success/Text").starts_with("Success!\n\nBoth of you"));
        });
    }
    // Bobby's channel ends when Alice's heartbeats stop: silently, he expected it.
    Settle(14);
    bobby.Do([] {
        EXPECT_FALSE(RewardsControl::Instance->wait_for_other_player_to_quit);
        // An okay popup is how a departure midway is reported, so its absence shows the ending was
        // taken as normal.
        EXPECT_NE(CurrentPopup(), Popup::okay);
    });
}

TEST_F(RecommendationTest, TheHostsFirstMessageMayOvertakeTheJoinsAnswer) {
    // Bobby's screen hears of the join only after Alice's first message, as
    // when the channel delivers "Please Send History" before "JoinSucceed".
    std::function<void()> connected;
    // Takes Bobby's real callback and leaves an empty one, so the join completes without
    // RewardsControl hearing of it. The test calls the saved callback by hand later; `connected`
    // is filled because Join runs this lambda.
    Join([&] { connected = std::exchange(LobbyControl::Instance->on_connected, [] {}); });
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::reward_pick_who || CurrentPopup() == Popup::reward_loading; }, 3));
    bobby.Do([&] {
        // Bobby is already on the loading popup, so the late callback must leave his stage as it
        // is: restarting the exchange would lose his place, and the choice would then arrive out
        // of turn.
        connected();
        EXPECT_EQ(RewardsControl::Instance->recommendation, Stage::joiner_awaiting_resolve);
        for (const auto& line : GameWorld::PendingErrorLines()) EXPECT_EQ(line.find("recommendation"), std::string::npos) << line;
    });
    // The opposite choice to the previous test, so the records swap sides: Alice stores Bobby as
    // her recommender and Bobby stores Alice as the one he recommended.
    alice.Do([] { RewardsControl::Instance->PressTheyRecommended(); });
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::reward_success; }, 3));
    alice.Do([] { EXPECT_EQ(Stored("player_who_recommended_me"), "Bobby"); });
    bobby.Do([] { EXPECT_EQ(Stored("player_I_recommended_i"), "Alice"); });
    for (LanDevice* device : {&alice, &bobby}) device->Do([] { EXPECT_EQ(StoredInt("reward_tokens"), 1); });
}

TEST_F(RecommendationTest, AHostWithARecommenderIsTheRecommenderWithoutBeingAsked) {
    // Carol takes no part in the exchange. Since Alice already has a recommender and Bobby has
    // none, Bobby is the one who can still be recommended, which settles the roles.
    alice.game.prefs().SetString("player_who_recommended_me", "Carol");
    ASSERT_NO_FATAL_FAILURE(Join());
    // Nothing in this test presses a choice, so a host who was asked would stay on the pick popup
    // until the wait ran out.
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::reward_success; }, 3));
    alice.Do([] { EXPECT_EQ(Stored("player_I_recommended_i"), "Bobby"); });
    bobby.Do([] { EXPECT_EQ(Stored("player_who_recommended_me"), "Alice"); });
    for (LanDevice* device : {&alice, &bobby}) device->Do([] { EXPECT_EQ(StoredInt("reward_tokens"), 1); });
}

// One history that must end in refusal. `name` becomes part of the test's name, so it has to be
// unique and made of letters and digits; the two texts leave out the ending that the test appends
// to both.
struct FailureCase {
    const char* name;
    std::function<void(engine::KeyValueStore& alice, engine::KeyValueStore& bobby)> history;
    const char* alice_says;
    const char* bobby_says;
};

class RecommendationFailureTest : public RecommendationTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RecommendationFailureTest, EachSideShowsTheConflictFromItsOwnPointOfViewAndNoOneIsPaid) {
    // Must come before Join, which starts the games and begins the exchange that compares the
    // histories.
    GetParam().history(alice.game.prefs(), bobby.game.prefs());
    ASSERT_NO_FATAL_FAILURE(Join());
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::okay; }, 3));
    for (const auto& [device, says] : {std::pair{&alice, GetParam().alice_says}, std::pair{&bobby, GetParam().bobby_says}}) {
        const std::string expected = std::string(says) + "\n\nRecommend the game to someone new to receive the Reward!";
        device->Do([&expected] {
            EXPECT_EQ(PopupBody(), expected);
            EXPECT_EQ(StoredInt("reward_tokens"), 0);
            EXPECT_EQ(StoredInt("got_recommender_token"), 0);
        });
    }
    // The host expected its friend to go: no second popup when it does.
    Settle(14);
    alice.Do([] { EXPECT_FALSE(RewardsControl::Instance->wait_for_other_player_to_quit); });
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RecommendationFailureTest,
    ::testing::Values(
        FailureCase{"AliceRecommendedBobby",
                    [](auto& a, auto&) {
                        // Only Alice's prefs hold the record, yet Bobby must see the conflict too,
                        // worded from his side.
                        a.SetString("player_I_recommended_i", "Bobby");
                        a.SetInt("n_players_I_have_recommended", 1);
                    },
                    "You already recommended Zorbel to Bobby", "Alice already recommended Zorbel to you!"},
        FailureCase{"BobbyRecommendedAlice", [](auto& a, auto&) { a.SetString("player_who_recommended_me", "Bobby"); },
                    "Bobby already recommended Zorbel to you!", "You already recommended Zorbel to Alice"},
        FailureCase{"BothHaveARecommender",
                    [](auto& a, auto& b) {
                        // The recommenders differ and neither is in the exchange. With just one of
                        // these entries the other player could still be recommended, as the Carol
                        // test shows; with both, nobody is left to recommend.
                        a.SetString("player_who_recommended_me", "Carol");
                        b.SetString("player_who_recommended_me", "Dave");
                    },
                    "Both of you have already had someone recommend Zorbel to you.",
                    "Both of you have already had someone recommend Zorbel to you."}),
    [](const ::testing::TestParamInfo<FailureCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(RecommendationTest, RepeatedAndOutOfTurnMessagesPayNothing) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Watches Alice alone, for at most 180 frames; the stage check after it catches a wait that
    // ran out.
    for (int frame = 0; frame < 180 && alice.Do([] { return CurrentPopup(); }) != Popup::reward_pick_who; ++frame) devices.Step();
    ASSERT_EQ(StageOf(alice), Stage::host_picking);
    // While Alice chooses, Bobby echoes a "Resolve" that was never sent...
    bobby.Do([] { Forge("Resolve_Echo", true); });
    Settle();
    alice.Do([] {
        EXPECT_EQ(StoredInt("reward_tokens"), 0);
        EXPECT_EQ(RewardsControl::Instance->recommendation, Stage::host_picking);
    });
    // ...then Alice's device sends Bobby the same "Resolve" twice.
    alice.Do([] {
        // The flag is from the sender's view: false from Alice means Bobby did the recommending,
        // so his count becomes 1. The repeat must leave his token at 1, not 2.
        Forge("Resolve", false);
        Forge("Resolve", false);
    });
    Settle();
    bobby.Do([] {
        EXPECT_EQ(StoredInt("reward_tokens"), 1);
        EXPECT_EQ(StoredInt("n_players_I_have_recommended"), 1);
        bool logged = false;
        // The refused repeat must also leave a trace; other lines may be pending, so any one match
        // is enough.
        for (const auto& line : GameWorld::PendingErrorLines()) logged |= line.find("\"Resolve\" arrived out of turn") != std::string::npos;
        EXPECT_TRUE(logged);
    });
    // A "Fail" after Bobby was paid takes nothing back.
    alice.Do([] {
        // Built by hand because Forge has no way to carry an integer field.
        PacketCollection fail;
        fail.AddString("type", "Fail");
        fail.AddInt("failure_code", 3);
        ASSERT_TRUE(UdpUtilities::Instance->SendData(fail));
    });
    Settle();
    bobby.Do([] {
        EXPECT_EQ(StoredInt("reward_tokens"), 1);
        EXPECT_EQ(CurrentPopup(), Popup::reward_success);
    });
}

TEST_F(RecommendationTest, TheJoinerMayStopWaitingForTheChoiceAndNoOneIsPaid) {
    ASSERT_NO_FATAL_FAILURE(Join());
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() == Popup::reward_pick_who || CurrentPopup() == Popup::reward_loading; }, 3));
    bobby.Do([] {
        ASSERT_EQ(CurrentPopup(), Popup::reward_loading);
        EXPECT_EQ(PopupController::Instance->text_okay->text(), "GO BACK");
        PopupController::Instance->popup_okay_button->GetComponent<engine::Button>()->Press();
        // Checked within the same call as the press: Bobby's popup closes at once, without waiting
        // for word from Alice.
        EXPECT_EQ(CurrentPopup(), Popup::none);
    });
    // Bobby already meets this condition, so the wait is really for Alice to leave the pick popup;
    // the assert below says where she must land.
    ASSERT_TRUE(devices.StepUntil([] { return CurrentPopup() != Popup::reward_pick_who; }, 3));
    alice.Do([] {
        ASSERT_EQ(CurrentPopup(), Popup::okay);
        EXPECT_EQ(PopupBody(), "Other player left midway through recommendation");
        // A choice made too late sends nothing.
        RewardsControl::Instance->PressIRecommended();
    });
    // Alice ended the channel on Bobby's word; his side goes quiet without a popup.
    Settle(14);
    // Checked after the late press and the long wait, so a payment set off by either would show up
    // here.
    for (LanDevice* device : {&alice, &bobby}) {
        device->Do([] {
            EXPECT_EQ(StoredInt("reward_tokens"), 0);
            EXPECT_EQ(StoredInt("got_recommender_token"), 0);
            EXPECT_EQ(Stored("player_who_recommended_me"), "");
        });
    }
    bobby.Do([] {
        EXPECT_FALSE(RewardsControl::Instance->wait_for_other_player_to_quit);
        EXPECT_NE(CurrentPopup(), Popup::okay);
    });
}

TEST_F(RecommendationTest, AFriendWhoLeavesBeforeTheChoicePaysNoOne) {
    ASSERT_NO_FATAL_FAILURE(Join());
    for (int frame = 0; frame < 180 && alice.Do([] { return CurrentPopup(); }) != Popup::reward_pick_who; ++frame) devices.Step();
    ASSERT_EQ(StageOf(alice), Stage::host_picking);
    // Leaves through the lobby, not the popup's GO BACK button, so this covers a departure made
    // outside the recommendation screens.
    bobby.Do([] { LobbyControl::Instance->ExitMatch(); });
    // Alice may take many seconds to notice, so this looks once a second for up to 15 and stops as
    // soon as her popup appears.
    for (int second = 0; second < 15 && alice.Do([] { return CurrentPopup(); }) != Popup::okay; ++second) Settle();
    alice.Do([] {
        EXPECT_EQ(PopupBody(), "Other player left midway through recommendation");
        EXPECT_EQ(StoredInt("reward_tokens"), 0);
        // A choice made too late sends nothing.
        RewardsControl::Instance->PressIRecommended();
        // Read in the same call as the press, with no step between, so it catches a token paid on
        // the spot.
        EXPECT_EQ(StoredInt("reward_tokens"), 0);
    });
}

}  // namespace
}  // namespace zorbel::testing
