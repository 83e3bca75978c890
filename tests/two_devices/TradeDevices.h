#pragma once
// Two whole games joined by the game channel over loopback, each in a World of
// its own thread and stepped in lock-step, for the trade; and the creatures
// they trade, saved as the game saves them (a picture, full stats with seeds,
// and a video that passes the result checks).
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "core/SavedGridControl.h"
#include "engine/core/World.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/Files.h"
#include "framework/PopupController.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/TradeControl.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/content/Mp4Fixtures.h"
#include "tests/multiplayer/ChannelHarness.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorbel::testing {

// A creature across devices: ids are renumbered by a trade, its name and seeds are not.
using CreatureKey = std::string;

struct TradeFixtureCreature {
    std::vector<uint8_t> picture;
    CreatureStats stats;
    std::vector<uint8_t> video;
};

// A creature whose files pass every check; `n` makes its picture, video and
// name its own. A saved creature's video is some hundreds of kilobytes; the
// tests' are small unless they ask.
inline TradeFixtureCreature MakeTradeCreature(const std::string& name, int n, const std::string& shiny = "",
                                              size_t video_payload = 1000) {
    engine::Texture2D texture(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) texture.SetPixel(x, y, engine::Color(x / 8.0f, y / 8.0f, (n % 7) / 7.0f, 1));
    }
    TradeFixtureCreature creature;
    creature.picture = *texture.EncodeToPNG();
    creature.video = mp4_fixtures::CreatureVideo(video_payload + 2 * static_cast<size_t>(n));
    const std::string video_seed = ContentControl::GetMiddleTwoBytesAsHexString(&creature.video);
    const std::string picture_seed = ContentControl::GetMiddleTwoBytesAsHexString(&creature.picture);
    CreatureStats& stats = creature.stats;
    stats.Set("animal_a", "cat");
    stats.Set("animal_b", "dog");
    stats.Set("Name", name);
    stats.Set("Stars", std::to_string(3 + n % 5));
    stats.Set("level", std::to_string(1 + n % 3));
    stats.Set("curr_exp", "2");
    stats.Set("next_exp", "20");
    // The golden video's seed is the fourth item.
    stats.Set("seeds", "ABCD, " + picture_seed + ", " + (shiny == "golden" ? "0000" : video_seed) + ", " + video_seed);
    if (!shiny.empty()) stats.Set("Shiny", shiny);
    return creature;
}

inline CreatureKey KeyOf(const CreatureStats& stats) { return stats.Get("Name") + "|" + stats.Get("seeds"); }

// On the device's thread: saves the creature as the result screen does; its new id.
inline int32_t SaveTradeCreature(const TradeFixtureCreature& creature) {
    SavedGridControl& saved_grid = *SavedGridControl::Instance;
    const auto video = engine::World::Current().dataFolder() / "fixture.mp4";
    EXPECT_TRUE(engine::WriteFileAtomic(video, creature.video).ok());
    auto id = saved_grid.saved_creatures.SaveNewCreature(creature.picture, creature.stats, video);
    EXPECT_TRUE(id.ok()) << (id.ok() ? "" : id.error().message);
    (void)engine::DeleteFile(video);
    return id.ok() ? *id : -1;
}

// On the device's thread: every saved creature by its key, with its id.
inline std::map<CreatureKey, int32_t> SavedCreatureKeys() {
    SavedGridControl& saved_grid = *SavedGridControl::Instance;
    std::map<CreatureKey, int32_t> keys;
    for (const auto& facts : saved_grid.saved_creatures.loaded_quick_facts_) {
        AnimalImageStatsPair creature = saved_grid.LoadSavedAnimal(std::to_string(facts.animal_id));
        if (creature.save_id != -1) keys[KeyOf(creature.stats)] = creature.save_id;
    }
    return keys;
}

inline std::string PopupHeader() {
    PopupController& popups = *PopupController::Instance;
    return popups.curr_popup == PopupController::popup::none ? "" : popups.popup_header_text->text();
}

struct TradeDevice {
    explicit TradeDevice(bool host)
        : is_host(host), game([](engine::WorldOptions& options) { options.thread = engine::WorldThread::Own; }) {}
    bool is_host;
    GameWorld game;
    engine::World& world() { return game.world(); }
    template <class F>
    auto Do(F&& f) {
        return world().Invoke(std::forward<F>(f));
    }
};

// The host and the joiner, started up and joined, with the trade's callbacks
// bound as the join list binds them.
class TradeDevices {
public:
    TradeDevices() {
        host.game.LoadGame();
        joiner.game.LoadGame();
        EXPECT_TRUE(StepUntil([] { return GameWorld::StartUpComplete(); }, 30));
    }

    void Step() {
        auto a = host.world().StepAsync(1);
        auto b = joiner.world().StepAsync(1);
        a.get();
        b.get();
        if (relay) relay->Pump();
    }
    // `done` runs on each device's thread; both must hold.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            bool both = host.Do(done);
            both = joiner.Do(done) && both;
            if (both) return true;
            Step();
        }
        return false;
    }
    void StepSeconds(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) Step();
    }

    // Joins the two, through a relay that loses datagrams when `faults` asks,
    // drawn from `seed`.
    void Connect(std::optional<test::LinkFaults> faults = std::nullopt, uint32_t seed = 17) {
        for (TradeDevice* device : {&host, &joiner}) {
            device->Do([device] {
                LobbyControl& lobby = *LobbyControl::Instance;
                lobby.is_host = device->is_host;
                lobby.other_player_name = device->is_host ? "Jo" : "Hosty";
                (device->is_host ? lobby.host_listen : lobby.client_connect) = test::OpenLoopbackSocket();
                TradeControl* trade = TradeControl::Instance.get();
                lobby.on_receive_data = [trade](PacketCollection& body) { trade->ProcessReceiveData(body); };
                lobby.on_opponent_left = [trade] { trade->OnOpponentLeft(); };
            });
        }
        const auto endpoint = [](TradeDevice& device) {
            return device.Do([] {
                LobbyControl& lobby = *LobbyControl::Instance;
                return (lobby.is_host ? lobby.host_listen : lobby.client_connect)->LocalEndpoint();
            });
        };
        const auto host_ep = endpoint(host), joiner_ep = endpoint(joiner);
        if (faults) relay.emplace(host_ep, joiner_ep, *faults, seed);
        host.Do([&] {
            LobbyControl& lobby = *LobbyControl::Instance;
            lobby.join_succeeded = true;
            UdpUtilities::Instance->StartSendReceiveGameData(*lobby.host_listen, relay ? relay->face_a() : joiner_ep);
        });
        joiner.Do([&] {
            LobbyControl& lobby = *LobbyControl::Instance;
            lobby.join_succeeded = true;
            UdpUtilities::Instance->StartSendReceiveGameData(*lobby.client_connect, relay ? relay->face_b() : host_ep);
        });
        for (TradeDevice* device : {&host, &joiner}) device->Do([] { TradeControl::Instance->OnConnected(); });
        StepSeconds(1);
        for (TradeDevice* device : {&host, &joiner}) device->Do([] { PopupController::Instance->HidePopupSimple(); });
    }

    TradeDevice host{true};
    TradeDevice joiner{false};
    std::optional<test::DatagramRelay> relay;
};

// On the device's thread: the player taps the saved creature in the grid, then "Add Offer" (or "Remove Offer").
inline void TapAddRemove(int32_t save_id) {
    BreedControl::Instance->prev_clicked_breeder_animal = std::to_string(save_id);
    TradeControl::Instance->PressAddRemoveOnPickAnimals();
}

}  // namespace zorbel::testing
