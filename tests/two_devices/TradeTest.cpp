// Trades between two whole games over loopback: the offers and their
// previews, finalising, withdrawing, refusing and accepting, the transfer and
// the commit, and the faults that must never lose a creature.
#include "core/BreedControl.h"
#include "core/SavedGridControl.h"
#include "multiplayer/TradeControl.h"

#include "core/SavedCreatureFiles.h"
#include "engine/io/Files.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "multiplayer/TradePendingStore.h"
#include "tests/support/TestWorld.h"
#include "tests/two_devices/TradeDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace zorbel::testing {
namespace {

namespace fs = std::filesystem;

class TradeTest : public ::testing::Test {
protected:
    void SetUp() override { devices.Connect(); }

    // Saves `count` creatures on the device; their ids.
    std::vector<int32_t> Save(TradeDevice& device, const std::string& prefix, int count) {
        return device.Do([&] {
            std::vector<int32_t> ids;
            for (int i = 0; i < count; ++i) ids.push_back(SaveTradeCreature(MakeTradeCreature(prefix + std::to_string(i), next_++)));
            return ids;
        });
    }
    void Offer(TradeDevice& device, const std::vector<int32_t>& ids) {
        device.Do([&] {
            for (int32_t id : ids) TapAddRemove(id);
        });
    }
    static void Finalize(TradeDevice& device) { device.Do([] { TradeControl::Instance->PressFinalizeOffer(); }); }
    static void Accept(TradeDevice& device) { device.Do([] { TradeControl::Instance->PressYesOnConfirmationWindow(); }); }
    static bool Confirming() { return TradeControl::Instance->in_confirmation_screen; }
    static bool Committed() { return TradeControl::Instance->committed_round == TradeControl::Instance->round; }

    // Each offers one creature and both are final: true once both confirm.
    bool ConfirmOneForOne(int32_t host_id, int32_t joiner_id) {
        Offer(devices.host, {host_id});
        Offer(devices.joiner, {joiner_id});
        devices.StepSeconds(1);
        Finalize(devices.host);
        Finalize(devices.joiner);
        return devices.StepUntil(Confirming, 5);
    }

    // Both offers final and both accepted; true once both committed.
    bool TradeThrough(double seconds = 30) {
        devices.StepSeconds(1);  // the offers' last changes arrive first
        Finalize(devices.host);
        Finalize(devices.joiner);
        if (!devices.StepUntil(Confirming, 5)) return false;
        Accept(devices.host);
        Accept(devices.joiner);
        const bool done = devices.StepUntil(Committed, seconds);
        for (TradeDevice* device : {&devices.host, &devices.joiner}) {
            device->Do([] {
                const TradeControl& t = *TradeControl::Instance;
                for (const auto& line : GameWorld::PendingErrorLines()) ADD_FAILURE() << line;
                if (!(t.committed_round == t.round)) {
                    ADD_FAILURE() << "round " << t.round << " acc " << t.i_have_accepted_trade << t.opponent_has_accepted_trade
                                  << " progress " << t.trade_progress << " popup " << PopupHeader();
                }
            });
        }
        return done;
    }

    TradeDevices devices;
    int next_ = 0;
};

TEST_F(TradeTest, OneForThreeMovesEveryCreatureToTheOtherDevice) {
    const auto host_ids = Save(devices.host, "Hostling", 2);
    const auto joiner_ids = Save(devices.joiner, "Joinling", 4);
    const auto host_before = devices.host.Do(SavedCreatureKeys);
    const auto joiner_before = devices.joiner.Do(SavedCreatureKeys);
    Offer(devices.host, {host_ids[1]});
    Offer(devices.joiner, {joiner_ids[0], joiner_ids[2], joiner_ids[3]});
    ASSERT_TRUE(devices.StepUntil([] {
        const TradeControl& trade = *TradeControl::Instance;
        return trade.NumOtherShowing() == (LobbyControl::Instance->is_host ? 3 : 1);
    }, 5));

    ASSERT_TRUE(TradeThrough());
    for (TradeDevice* device : {&devices.host, &devices.joiner}) {
        device->Do([] {
            EXPECT_FLOAT_EQ(TradeControl::Instance->trade_progress, 99);
            EXPECT_EQ(PopupHeader(), "SUCCESS!");
            EXPECT_FALSE(TradePendingStore(engine::World::Current().dataFolder()).HasPending());
        });
    }
    const auto host_after = devices.host.Do(SavedCreatureKeys);
    const auto joiner_after = devices.joiner.Do(SavedCreatureKeys);
    EXPECT_EQ(host_after.size(), 4u);
    EXPECT_EQ(joiner_after.size(), 2u);
    // Every creature is on exactly one device.
    std::map<CreatureKey, int> seen;
    for (const auto* keys : {&host_after, &joiner_after}) {
        for (const auto& [key, id] : *keys) ++seen[key];
    }
    for (const auto* keys : {&host_before, &joiner_before}) {
        for (const auto& [key, id] : *keys) EXPECT_EQ(seen[key], 1) << key;
    }
    // The received ones take consecutive new ids in slot order; the given ones' files are gone.
    std::vector<int32_t> received;
    for (const auto& [key, id] : host_after) {
        if (!host_before.contains(key)) received.push_back(id);
    }
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<int32_t>{2, 3, 4}));
    devices.host.Do([&] {
        EXPECT_FALSE(engine::FileExists(SavedGridControl::Instance->saved_creatures.RecordPath(host_ids[1])));
        EXPECT_FALSE(engine::FileExists(SavedGridControl::Instance->saved_creatures.VideoPath(host_ids[1])));
        EXPECT_EQ(SavedGridControl::Instance->LoadSavedAnimal("2").stats.Get("Name"), "Joinling0");
    });
}

// Through a link that loses, repeats and swaps datagrams both ways, the
// slots, acknowledgements and "TransferComplete" may overtake one another
// where they are not ordered; each creature still moves once.
class LossyTradeTest : public TradeTest {
protected:
    void SetUp() override { devices.Connect(test::LinkFaults{0.2, 0.05, 0.2}); }
};

TEST_F(LossyTradeTest, ThreeForThreeMovesEveryCreatureOnceThroughAFaultyLink) {
    const auto host_ids = Save(devices.host, "Hostling", 3);
    const auto joiner_ids = Save(devices.joiner, "Joinling", 3);
    const auto host_before = devices.host.Do(SavedCreatureKeys);
    const auto joiner_before = devices.joiner.Do(SavedCreatureKeys);
    Offer(devices.host, host_ids);
    Offer(devices.joiner, joiner_ids);
    ASSERT_TRUE(devices.StepUntil([] { return TradeControl::Instance->NumOtherShowing() == 3; }, 10));
    ASSERT_TRUE(TradeThrough());
    ASSERT_TRUE(devices.StepUntil([] { return PopupHeader() == "SUCCESS!"; }, 10));
    EXPECT_EQ(devices.host.Do(SavedCreatureKeys).size(), 3u);
    const auto host_after = devices.host.Do(SavedCreatureKeys);
    const auto joiner_after = devices.joiner.Do(SavedCreatureKeys);
    for (const auto& [key, id] : host_before) EXPECT_TRUE(joiner_after.contains(key) && !host_after.contains(key)) << key;
    for (const auto& [key, id] : joiner_before) EXPECT_TRUE(host_after.contains(key) && !joiner_after.contains(key)) << key;
    for (TradeDevice* device : {&devices.host, &devices.joiner}) {
        device->Do([] { EXPECT_FALSE(TradePendingStore(engine::World::Current().dataFolder()).HasPending()); });
    }
}

// Trading again goes back to the pick on a grid read afresh: the received
// creature is in it and the given one is gone, and the offers are empty.
TEST_F(TradeTest, TradingAgainReloadsTheGridWithWhatWasReceived) {
    const auto host_ids = Save(devices.host, "Hostling", 2);
    const auto joiner_ids = Save(devices.joiner, "Joinling", 1);
    Offer(devices.host, {host_ids[0]});
    Offer(devices.joiner, {joiner_ids[0]});
    ASSERT_TRUE(TradeThrough());
    for (TradeDevice* device : {&devices.host, &devices.joiner}) {
        device->Do([] { TradeControl::Instance->PressYesOnTradeAgain(); });
    }
    devices.StepSeconds(1);
    devices.host.Do([&] {
        const BreedControl& breed = *BreedControl::Instance;
        std::vector<std::string> grid = breed.saved_animal_ids;
        std::sort(grid.begin(), grid.end());
        // The received creature took the next id after the host's two.
        EXPECT_EQ(grid, (std::vector<std::string>{std::to_string(host_ids[1]), "2"}));
        EXPECT_EQ(breed.breeder_state, breeder_state_t::trade_animals);
        EXPECT_EQ(PopupHeader(), "");
        EXPECT_NE(WindowControl::Instance->GetWindow(TradeControl::pick_buttons_window), nullptr);
        EXPECT_EQ(TradeControl::Instance->NumAddedAnimals(), 0);
        EXPECT_EQ(TradeControl::Instance->NumOtherShowing(), 0);
    });
}

// A withdraw, a refusal or a change of the friend's preview at any step
// sends both devices back to the pick screen with nothing final or accepted,
// and the trade that follows carries the offers as they are then.
TEST_F(TradeTest, AnyChangeBeforeTheTransferStartsAFreshRoundOnBothDevices) {
    enum class when { friend_final, confirming, friend_accepted };
    enum class change { withdraw, refuse, preview };
    const struct Case {
        when at;
        change what;
    } cases[] = {{when::friend_final, change::withdraw}, {when::friend_final, change::preview},
                 {when::confirming, change::refuse},     {when::friend_accepted, change::refuse}};
    for (const Case& c : cases) {
        const int case_id = static_cast<int>(c.at) * 10 + static_cast<int>(c.what);
        SCOPED_TRACE(case_id);
        TradeDevices pair;
        pair.Connect();
        const auto host_ids = pair.host.Do([&] {
            return std::vector<int32_t>{SaveTradeCreature(MakeTradeCreature("H0", 1)), SaveTradeCreature(MakeTradeCreature("H1", 2))};
        });
        const auto joiner_id = pair.joiner.Do([&] { return SaveTradeCreature(MakeTradeCreature("J0", 3)); });
        pair.host.Do([&] { TapAddRemove(host_ids[0]); });
        pair.joiner.Do([&] { TapAddRemove(joiner_id); });
        pair.StepSeconds(1);
        // The joiner is final first; the host acts on it.
        Finalize(pair.joiner);
        pair.StepSeconds(1);
        if (c.at != when::friend_final) {
            Finalize(pair.host);
            ASSERT_TRUE(pair.StepUntil(Confirming, 5));
        }
        if (c.at == when::friend_accepted) {
            Accept(pair.joiner);
            pair.StepSeconds(1);
        }
        // The joiner withdraws its final offer; the host changes its preview or refuses.
        TradeDevice& actor = c.what == change::withdraw ? pair.joiner : pair.host;
        actor.Do([&] {
            TradeControl& trade = *TradeControl::Instance;
            switch (c.what) {
                case change::withdraw: trade.PressCancelOnWaitingForOpponentSelection(); break;
                case change::refuse: trade.PressNoOnConfirmationWindow(); break;
                case change::preview: TapAddRemove(host_ids[1]); break;
            }
        });
        pair.StepSeconds(2);
        for (TradeDevice* device : {&pair.host, &pair.joiner}) {
            device->Do([&] {
                const TradeControl& trade = *TradeControl::Instance;
                EXPECT_FALSE(trade.in_confirmation_screen) << case_id;
                EXPECT_FALSE(trade.i_have_picked_my_creatures || trade.opponent_has_picked_creatures) << case_id;
                EXPECT_FALSE(trade.i_have_accepted_trade || trade.opponent_has_accepted_trade) << case_id;
            });
        }
        EXPECT_EQ(pair.host.Do([] { return TradeControl::Instance->round; }),
                  pair.joiner.Do([] { return TradeControl::Instance->round; }));
        // Then both go through with what is offered now.
        pair.StepSeconds(1);
        Finalize(pair.host);
        Finalize(pair.joiner);
        ASSERT_TRUE(pair.StepUntil(Confirming, 5));
        Accept(pair.host);
        Accept(pair.joiner);
        ASSERT_TRUE(pair.StepUntil(Committed, 30));
        const size_t host_offered = c.what == change::preview ? 2 : 1;
        EXPECT_EQ(pair.host.Do(SavedCreatureKeys).size(), 2 - host_offered + 1);
        EXPECT_EQ(pair.joiner.Do(SavedCreatureKeys).size(), host_offered);
    }
}

// One refuses while the other accepts in the same frame: the acceptance
// answers a round that is over, so nothing is carried out, and both return
// to the pick screen.
TEST_F(TradeTest, ARefusalCrossingAnAcceptanceCarriesNothingOut) {
    const auto host_id = Save(devices.host, "H", 1)[0];
    const auto joiner_id = Save(devices.joiner, "J", 1)[0];
    ASSERT_TRUE(ConfirmOneForOne(host_id, joiner_id));
    devices.host.Do([] { TradeControl::Instance->PressNoOnConfirmationWindow(); });
    Accept(devices.joiner);
    devices.StepSeconds(3);
    for (TradeDevice* device : {&devices.host, &devices.joiner}) {
        device->Do([] {
            const TradeControl& trade = *TradeControl::Instance;
            EXPECT_FALSE(trade.in_confirmation_screen);
            EXPECT_FALSE(trade.opponent_has_accepted_trade || trade.i_have_accepted_trade);
            EXPECT_EQ(trade.trade_progress, 0);
            EXPECT_EQ(SavedCreatureKeys().size(), 1u);
        });
    }
    EXPECT_EQ(devices.joiner.Do(PopupHeader), "TRADE");
    // The next round trades once.
    ASSERT_TRUE(TradeThrough());
    devices.StepSeconds(2);
    EXPECT_EQ(devices.host.Do([] { return SavedCreatureKeys().begin()->first; }).substr(0, 3), "J0|");
    EXPECT_EQ(devices.joiner.Do([] { return SavedCreatureKeys().begin()->first; }).substr(0, 3), "H0|");
}

// With 499 saved, one given for two is 500 and goes ahead; one for three is
// refused at the acceptance with the limit in the text.
TEST_F(TradeTest, TheLimitOfSavedCreaturesCountsWhatIsGivenAndReceived) {
    const auto joiner_ids = Save(devices.joiner, "J", 3);
    const auto host_id = Save(devices.host, "H", 1)[0];
    // Saved creatures count by their files: 498 stand-ins make 499.
    devices.host.Do([] {
        const auto& store = SavedGridControl::Instance->saved_creatures;
        for (int32_t id = 100; id < 598; ++id) ASSERT_TRUE(engine::WriteFileAtomic(store.RecordPath(id), std::string("x")).ok());
    });
    Offer(devices.host, {host_id});
    Offer(devices.joiner, {joiner_ids[0], joiner_ids[1], joiner_ids[2]});
    devices.StepSeconds(2);
    Finalize(devices.host);
    Finalize(devices.joiner);
    ASSERT_TRUE(devices.StepUntil(Confirming, 5));
    Accept(devices.host);
    devices.StepSeconds(1);
    EXPECT_EQ(devices.host.Do(PopupHeader), "TRADE FAILED");
    EXPECT_NE(devices.host.Do([] { return PopupController::Instance->popup_body_text->text(); }).find("(500)"),
              std::string::npos);
    EXPECT_FALSE(devices.host.Do(Confirming));
    EXPECT_EQ(devices.joiner.Do(PopupHeader), "TRADE");

    devices.joiner.Do([&] { TapAddRemove(joiner_ids[2]); });
    ASSERT_TRUE(TradeThrough());
    EXPECT_EQ(devices.host.Do([] { return SavedGridControl::Instance->NumSavedCreatures(); }), 500);
}

// "H" on the host and "J" on the joiner, each offered for the other and
// final: both on the confirmation screen.
bool OneForOneConfirming(TradeDevices& pair) {
    pair.Connect();
    const int32_t host_id = pair.host.Do([] { return SaveTradeCreature(MakeTradeCreature("H", 1)); });
    const int32_t joiner_id = pair.joiner.Do([] { return SaveTradeCreature(MakeTradeCreature("J", 2)); });
    pair.host.Do([&] { TapAddRemove(host_id); });
    pair.joiner.Do([&] { TapAddRemove(joiner_id); });
    pair.StepSeconds(1);
    for (TradeDevice* device : {&pair.host, &pair.joiner}) device->Do([] { TradeControl::Instance->PressFinalizeOffer(); });
    return pair.StepUntil([] { return TradeControl::Instance->in_confirmation_screen; }, 5);
}

// Slot 0 of a creature as another game might send it.
PacketCollection TransferOf(const TradeFixtureCreature& creature, int32_t round) {
    PacketCollection message;
    message.AddString("type", "TransferCreature");
    message.AddInt("index", 0);
    message.AddInt("exists", 1);
    message.AddByteArray("img_bytes", creature.picture);
    StringDict stats;
    for (const auto& [key, value] : creature.stats) stats.Set(key, value);
    message.AddStringDict("stats", stats);
    message.AddByteArray("vid_bytes", creature.video);
    message.AddInt("round", round);
    return message;
}

// A creature that fails any check ends the trade on both devices before
// anything is acknowledged: nothing is saved or deleted on either.
TEST_F(TradeTest, ABadReceivedCreatureEndsTheTradeAndNothingIsKept) {
    const auto with_video = [](TradeFixtureCreature creature, std::vector<uint8_t> video) {
        const std::string seed = ContentControl::GetMiddleTwoBytesAsHexString(&video);
        creature.video = std::move(video);
        creature.stats.Set("seeds", "ABCD, 0000, " + seed + ", " + seed);
        return creature;
    };
    const struct Case {
        const char* what;
        std::function<TradeFixtureCreature(TradeFixtureCreature)> spoil;
    } cases[] = {
        {"a picture that is no picture", [](auto c) { c.picture = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}; return c; }},
        {"a picture over the size limit", [](auto c) { c.picture = *engine::Texture2D(1025, 1).EncodeToPNG(); return c; }},
        {"no stars", [](auto c) { CreatureStats stats; for (const auto& [k, v] : c.stats) if (k != "Stars") stats.Set(k, v); c.stats = stats; return c; }},
        {"stars out of range", [](auto c) { c.stats.Set("Stars", "0"); return c; }},
        {"a level that is no number", [](auto c) { c.stats.Set("level", "two"); return c; }},
        {"experience that is no number", [](auto c) { c.stats.Set("curr_exp", "1e3"); return c; }},
        {"a name too long for the record", [](auto c) { c.stats.Set("Name", std::string(40000, 'a')); return c; }},
        {"a video that is not the seed's", [](auto c) { c.stats.Set("seeds", "ABCD, 0000, FFFF, FFFF"); return c; }},
        {"a video over the size limit", [&](auto c) { return with_video(c, mp4_fixtures::CreatureVideo(360000)); }},
        {"a video of the wrong length", [&](auto c) { return with_video(c, mp4_fixtures::CreatureVideo(1000, 3000)); }},
        {"a golden creature with the plain video", [](auto c) { c.stats.Set("Shiny", "golden"); c.stats.Set("seeds", "ABCD, 0000, " + ContentControl::GetMiddleTwoBytesAsHexString(&c.video) + ", FFFF"); return c; }},
        {"nothing but its index", [](auto) { return TradeFixtureCreature{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TradeDevices pair;
        ASSERT_TRUE(OneForOneConfirming(pair));
        Accept(pair.host);
        ASSERT_TRUE(pair.StepUntil([] { return !LobbyControl::Instance->is_host ? TradeControl::Instance->opponent_has_accepted_trade : true; }, 5));
        // The joiner accepts and the bad slot comes in ahead of the real one.
        pair.joiner.Do([&] {
            TradeControl& trade = *TradeControl::Instance;
            trade.PressYesOnConfirmationWindow();
            trade.ProcessReceiveData(TransferOf(c.spoil(MakeTradeCreature("Bad", 9)), trade.round));
            EXPECT_EQ(PopupHeader(), "TRADE FAILED");
        });
        pair.StepSeconds(3);
        EXPECT_EQ(pair.host.Do(PopupHeader), "TRADE ENDED");
        for (TradeDevice* device : {&pair.host, &pair.joiner}) {
            device->Do([] {
                const auto keys = SavedCreatureKeys();
                EXPECT_EQ(keys.size(), 1u);
                EXPECT_EQ(keys.begin()->first.substr(0, 1), LobbyControl::Instance->is_host ? "H" : "J");
                EXPECT_FALSE(TradePendingStore(engine::World::Current().dataFolder()).HasPending());
                EXPECT_FALSE(UdpUtilities::Instance->channel().running());
            });
        }
    }
}

// A fault at any step of the host's part, from keeping what it receives to
// its commit: the host shows why and leaves the trade, its store stays whole,
// and once the fault is gone and the game starts again every creature is on
// exactly one device; only a fault before the host could list what it gives
// leaves that on both.
TEST_F(TradeTest, AFailureAtAnyStepOfTheCommitLosesNoCreature) {
    const struct Case {
        const char* what;
        std::function<fs::path(const SavedCreatureStore&)> blocked;  // made a folder, so nothing can be written there
        bool friend_commits;
        int host_creature_on;  // devices
    } cases[] = {
        {"keeping the received", [](const auto& store) { return store.saved_animals_folder().parent_path() / "TradePending" / "slot_0.bytes"; }, false, 1},
        {"listing the given", [](const auto& store) { return store.saved_animals_folder().parent_path() / "TradePending" / "given.txt"; }, true, 2},
        {"saving a received record", [](const auto& store) { return store.RecordPath(1); }, true, 1},
        {"saving a received video", [](const auto& store) { return store.VideoPath(1); }, true, 1},
        {"writing the index", [](const auto& store) { return store.quick_facts_file(); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TradeDevices pair;
        ASSERT_TRUE(OneForOneConfirming(pair));
        const fs::path blocked = pair.host.Do([&] { return c.blocked(SavedGridControl::Instance->saved_creatures); });
        if (fs::exists(blocked)) fs::remove(blocked);
        fs::create_directories(blocked / "in the way");
        Accept(pair.host);
        Accept(pair.joiner);
        pair.StepSeconds(6);
        EXPECT_EQ(pair.host.Do(PopupHeader), "TRADE FAILED");
        // The friend that committed has traded, whatever failed here.
        EXPECT_EQ(pair.joiner.Do(PopupHeader), c.friend_commits ? "SUCCESS!" : "TRADE ENDED");
        EXPECT_EQ(pair.joiner.Do([] { return SavedCreatureKeys().begin()->first.substr(0, 1); }), c.friend_commits ? "H" : "J");

        // The fault goes, and the host starts again.
        fs::remove_all(blocked);
        pair.host.game.LoadGame();
        for (int frame = 0; frame < 1800 && !pair.host.Do(GameWorld::StartUpComplete); ++frame) pair.host.world().StepAsync(1).get();
        std::map<std::string, int> seen;
        for (TradeDevice* device : {&pair.host, &pair.joiner}) {
            for (const auto& [key, id] : device->Do(SavedCreatureKeys)) ++seen[key.substr(0, 1)];
        }
        EXPECT_EQ(seen["H"], c.host_creature_on);
        EXPECT_EQ(seen["J"], 1);
        EXPECT_FALSE(pair.host.Do([] { return TradePendingStore(engine::World::Current().dataFolder()).HasPending(); }));
    }
}

// The friend keeps what it received on disk before it acknowledges any of it,
// and each device carries the trade out at the friend's first
// acknowledgement, without waiting for its "TransferComplete": the creature it
// gave is gone on the frame that acknowledgement comes in.
TEST_F(TradeTest, EachDeviceCommitsOnceTheFriendHasKeptItsCreatures) {
    const int32_t host_id = Save(devices.host, "H", 2)[0];
    const int32_t joiner_id = Save(devices.joiner, "J", 1)[0];
    ASSERT_TRUE(ConfirmOneForOne(host_id, joiner_id));
    Accept(devices.host);
    Accept(devices.joiner);

    const struct Side {
        TradeDevice& self;
        TradeDevice& other;
        int32_t given;
        const char* given_name;
    } sides[] = {{devices.host, devices.joiner, host_id, "H0"}, {devices.joiner, devices.host, joiner_id, "J0"}};
    std::set<const TradeDevice*> acknowledged;
    for (int frame = 0; frame < 600 && acknowledged.size() < 2; ++frame) {
        devices.Step();
        for (const Side& side : sides) {
            if (acknowledged.contains(&side.self)) continue;
            const bool any_ack = side.self.Do([] {
                const auto& got = TradeControl::Instance->they_got_my_creature;
                return std::any_of(got.begin(), got.end(), [](bool g) { return g; });
            });
            if (!any_ack) continue;
            acknowledged.insert(&side.self);
            SCOPED_TRACE(side.given_name);
            side.self.Do([&] {
                EXPECT_FALSE(engine::FileExists(SavedGridControl::Instance->saved_creatures.RecordPath(side.given)));
            });
            side.other.Do([&] {
                const auto keys = SavedCreatureKeys();
                const bool saved = std::any_of(keys.begin(), keys.end(), [&](const auto& entry) {
                    return entry.first.starts_with(std::string(side.given_name) + "|");
                });
                EXPECT_TRUE(saved || TradePendingStore(engine::World::Current().dataFolder()).HasPending());
            });
        }
    }
    EXPECT_EQ(acknowledged.size(), 2u);
    ASSERT_TRUE(devices.StepUntil(Committed, 10));
}

// Once a device has committed, the creatures have changed hands: a friend
// that goes away before the trade's last message is no failure of the trade.
TEST_F(TradeTest, AFriendGoneAfterTheCommitEndsTheTradeAsASuccess) {
    // Three for one through a relay (a frame a crossing): the friend's
    // acknowledgement reaches the host before its "TransferComplete" can, so
    // the host commits and has not finished.
    TradeDevices pair;
    pair.Connect(test::LinkFaults{});
    Offer(pair.host, Save(pair.host, "H", 3));
    Offer(pair.joiner, Save(pair.joiner, "J", 1));
    pair.StepSeconds(1);
    Finalize(pair.host);
    Finalize(pair.joiner);
    ASSERT_TRUE(pair.StepUntil(Confirming, 5));
    Accept(pair.host);
    Accept(pair.joiner);
    const auto acknowledged = [] {
        const auto& got = TradeControl::Instance->they_got_my_creature;
        return std::any_of(got.begin(), got.end(), [](bool g) { return g; });
    };
    for (int frame = 0; frame < 1200 && !pair.host.Do(acknowledged); ++frame) pair.Step();
    pair.host.Do([] {
        ASSERT_FALSE(Committed());
        TradeControl::Instance->OnOpponentLeft();
        EXPECT_EQ(PopupHeader(), "SUCCESS!");
        EXPECT_EQ(PopupController::Instance->popup_body_text->text(), "Trade Complete!");
    });
}

TEST(TradePendingStoreTest, CreaturesGivenInATradeAreListedAfterThoseAnEarlierOneLeftToDelete) {
    engine::testing::TempFolder folder;
    TradePendingStore pending(folder.path());
    ASSERT_TRUE(pending.MarkGiven({4, 7}));
    ASSERT_TRUE(pending.MarkGiven({9}));
    EXPECT_EQ(engine::ReadAllText(folder.path() / "TradePending" / "given.txt").value(), "4\n7\n9\n");
}

}  // namespace
}  // namespace zorbel::testing
