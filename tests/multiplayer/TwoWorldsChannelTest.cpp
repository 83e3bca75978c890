// Two devices, each a World on its own thread with the hub's lobby and game
// channel, joined over real UDP sockets on loopback and stepped in lock-step.
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/multiplayer/ChannelHarness.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace zorbel {
namespace {

using engine::testing::LockStep;
using engine::testing::TempFolder;
using engine::testing::TestWorldOptions;

// What a device's screen saw. Written on the device's thread during a frame,
// read by the test between frames.
struct Screen {
    int connected = 0;
    int opponent_left = 0;
    // A multiset, so that a message delivered twice shows as a second copy.
    std::multiset<int> received;  // the "n" of every "Body" message
};

// Must run on the device's own thread, through Invoke. The callbacks hold a reference to the
// screen, which therefore has to outlive the device's world.
void MakeHub(Screen& screen, bool host) {
    auto& hub = engine::GameObject::Create("Hub");
    auto& lobby = hub.AddComponent<LobbyControl>();
    hub.AddComponent<UdpUtilities>();
    lobby.is_host = host;
    lobby.on_connected = [&screen] { ++screen.connected; };
    lobby.on_opponent_left = [&screen] { ++screen.opponent_left; };
    lobby.on_receive_data = [&screen](PacketCollection& body) {
        if (body.GetString("type") == "Body") screen.received.insert(body.GetInt("n"));
    };
    (host ? lobby.host_listen : lobby.client_connect) = test::OpenLoopbackSocket();
}

// Call it through Invoke as well: Instance then gives the lobby of the device whose thread is
// running. The host plays over host_listen and the joiner over client_connect, and the other
// pointer is not opened by MakeHub.
engine::UdpSocket& JoinSocket() {
    auto* lobby = LobbyControl::Instance.get();
    return lobby->is_host ? *lobby->host_listen : *lobby->client_connect;
}

// The other fields add 40 bytes to the given size: 17 for "type", 10 for "n" and 13 around "data".
// A size of 1000 thus makes 1040 bytes, already more than the 1015 that fit one chunk.
PacketCollection Body(int n, size_t size) {
    PacketCollection body;
    body.AddString("type", "Body");
    body.AddInt("n", n);
    body.AddByteArray("data", ByteArray(size, static_cast<uint8_t>(n)));
    return body;
}

// The host and the joiner, joined; with faults, through a relay the test
// thread pumps between frames.
struct JoinedDevices {
    explicit JoinedDevices(std::optional<test::LinkFaults> faults = std::nullopt)
        : devices(TestWorldOptions(folder.path(), "host", engine::WorldThread::Own),
                  TestWorldOptions(folder.path(), "joiner", engine::WorldThread::Own)) {
        host().Invoke([this] { MakeHub(host_screen, true); });
        joiner().Invoke([this] { MakeHub(joiner_screen, false); });
        // The endpoints exist only once both hubs have opened their sockets, and each side needs
        // the other's before its channel can start.
        auto host_ep = host().Invoke([] { return JoinSocket().LocalEndpoint(); });
        auto joiner_ep = joiner().Invoke([] { return JoinSocket().LocalEndpoint(); });
        // With a relay neither device learns the other's real endpoint: the host talks to face_a
        // and the joiner to face_b.
        if (faults) relay.emplace(host_ep, joiner_ep, *faults, 5);
        host().Invoke([&] {
            // The host counts as joined from the start; the joiner becomes so through the
            // JoinSucceed message.
            LobbyControl::Instance->join_succeeded = true;
            // Queued before the channel starts: the pump sends it once it runs.
            PacketCollection join;
            join.AddString("type", "JoinSucceed");
            join.AddString("username", "Hosty");
            ASSERT_TRUE(UdpUtilities::Instance->SendData(join).ok());
            UdpUtilities::Instance->StartSendReceiveGameData(JoinSocket(), relay ? relay->face_a() : joiner_ep);
        });
        joiner().Invoke([&] {
            const engine::Ipv4Endpoint host_seen = relay ? relay->face_b() : host_ep;
            UdpUtilities::Instance->StartSendReceiveGameData(JoinSocket(), host_seen);
            // Has to be set before the first frame is stepped, because a JoinSucceed is ignored
            // while no join is under way.
            LobbyControl::Instance->joining_host = host_seen;
        });
    }

    engine::World& host() { return devices.first(); }
    engine::World& joiner() { return devices.second(); }
    // Pumps the relay before each check, at 60 frames a second. Stepping the devices directly
    // leaves the relay unpumped, so tests that do so must join without faults.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return devices.StepUntil(
            [&] {
                if (relay) relay->Pump();
                return done();
            },
            static_cast<int>(seconds * 60));
    }

    // The screens stand before the devices so that they are destroyed after the worlds whose
    // callbacks write to them.
    TempFolder folder;
    Screen host_screen;
    Screen joiner_screen;
    LockStep devices;
    std::optional<test::DatagramRelay> relay;
};

TEST(TwoWorldsChannel, BodiesOfEverySizeArriveOnceThroughAFaultyLink) {
    JoinedDevices joined(test::LinkFaults{0.05, 0.05, 0.05});
    ASSERT_TRUE(joined.StepUntil([&] { return joined.joiner_screen.connected == 1; }, 5));
    EXPECT_EQ(joined.joiner().Invoke([] { return LobbyControl::Instance->other_player_name; }), "Hosty");
    EXPECT_TRUE(joined.joiner().Invoke([] { return LobbyControl::Instance->join_succeeded; }));

    // With the 40 bytes of other fields these make 1, 1, 2, 2, 5 and 1034 chunks.
    const size_t sizes[] = {0, 1, 1000, 1015, 5000, 1 << 20};
    std::multiset<int> expected;
    // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on to the
    // wait below.
    joined.host().Invoke([&] {
        for (int n = 0; n < 6; ++n) ASSERT_TRUE(UdpUtilities::Instance->SendData(Body(n, sizes[n])).ok());
    });
    joined.joiner().Invoke([&] {
        // Numbers apart from the host's 0 to 5, so a body that reached the wrong screen would be
        // recognised.
        for (int n = 10; n < 13; ++n) ASSERT_TRUE(UdpUtilities::Instance->SendData(Body(n, 3000)).ok());
    });
    // Waits for at least the expected number, so an extra copy ends the wait and is caught by the
    // exact comparison afterwards.
    ASSERT_TRUE(joined.StepUntil([&] {
        return joined.joiner_screen.received.size() >= 6 && joined.host_screen.received.size() >= 3;
    }, 40));
    joined.StepUntil([] { return false; }, 3);  // late copies and resends change nothing
    EXPECT_EQ(joined.joiner_screen.received, (std::multiset<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(joined.host_screen.received, (std::multiset<int>{10, 11, 12}));
    EXPECT_EQ(joined.host_screen.opponent_left + joined.joiner_screen.opponent_left, 0);
    EXPECT_FALSE(joined.host().log().Contains(engine::LogLevel::Error, ""));
    EXPECT_FALSE(joined.joiner().log().Contains(engine::LogLevel::Error, ""));
}

TEST(TwoWorldsChannel, WhenOneDeviceLeavesTheOtherEndsTheMatchAfterTheSilence) {
    JoinedDevices joined;
    joined.joiner().Invoke([] { LobbyControl::Instance->join_succeeded = true; });
    // Longer than the 12 s of silence that end a match, so the heartbeats must be what keeps the
    // two joined.
    joined.devices.StepSeconds(20);
    EXPECT_EQ(joined.host_screen.opponent_left + joined.joiner_screen.opponent_left, 0);

    joined.joiner().Invoke([] { LobbyControl::Instance->ExitMatch(); });
    // Silence is counted from the last heartbeat, up to 2 s before the exit, so the host can give
    // up 10 s after it at the earliest. 9.9 s is just short of that, and the further 4.2 s reach
    // 14.1 s, past the latest moment.
    joined.devices.StepSeconds(9.9);  // its last heartbeat left at most 2 s before
    EXPECT_EQ(joined.host_screen.opponent_left, 0);
    joined.devices.StepSeconds(4.2);
    EXPECT_EQ(joined.host_screen.opponent_left, 1);
    EXPECT_TRUE(joined.host().Invoke([] {
        return LobbyControl::Instance->host_listen == nullptr && !UdpUtilities::Instance->channel().running() &&
               !UdpUtilities::Instance->listen_for_game_moves.running();
    }));
    // The device that leaves by itself is not told that its opponent left.
    EXPECT_EQ(joined.joiner_screen.opponent_left, 0);
}

}  // namespace
}  // namespace zorbel
