/*
 * Feeds a real LobbyControl and its game channel hand-built datagrams and checks what the lobby
 * does with them. JoinedLobby starts the channel between the lobby's client socket and a plain
 * loopback socket held by the test. A test sets the lobby's public fields and callbacks, sends
 * datagrams, then steps a frame, because nothing sent is handled until the world steps. Results
 * are read back from the lobby's fields, the channel's state and the world's log.
 */
#include "multiplayer/LobbyControl.h"

#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/multiplayer/ChannelHarness.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace zorbel {
namespace {

// Makes a whole message from one datagram, chunk 0 of 1, so the body is complete on arrival. With
// the 9-byte header, a body over 1015 bytes would exceed the 1024 bytes of the wire format.
ByteArray DataDatagram(int32_t id, const PacketCollection& body) {
    ByteArray datagram;
    UdpChunkHeader{UdpDatagramKind::data, id, 0, 1}.AppendTo(datagram);
    ByteArray bytes = body.ConvertForOutgoing();
    datagram.insert(datagram.end(), bytes.begin(), bytes.end());
    return datagram;
}

PacketCollection Typed(const std::string& type) {
    PacketCollection body;
    body.AddString("type", type);
    return body;
}

// One device's World with the hub's lobby and channel, joined to a bare
// socket the test speaks for.
struct JoinedLobby {
    JoinedLobby()
        : world(engine::testing::TestWorldOptions(folder.path())),
          hub(engine::GameObject::Create("Hub")),
          lobby(hub.AddComponent<LobbyControl>()),
          udp(hub.AddComponent<UdpUtilities>()) {
        lobby.client_connect = test::OpenLoopbackSocket();
        udp.StartSendReceiveGameData(*lobby.client_connect, peer->LocalEndpoint());
    }
    void Send(const ByteArray& datagram) {
        ASSERT_TRUE(peer->SendTo(datagram, lobby.client_connect->LocalEndpoint()).ok());
    }
    void StepFrame() { world.Step(); }

    // Members are built in this order: the folder before the world that takes its path, and the
    // peer before the constructor body reads its endpoint. Destruction runs in reverse, so the
    // world goes before its folder.
    engine::testing::TempFolder folder;
    engine::World world;
    engine::GameObject& hub;
    LobbyControl& lobby;
    UdpUtilities& udp;
    std::unique_ptr<engine::UdpSocket> peer = test::OpenLoopbackSocket();
};

TEST(LobbyControl, DispatchesBodiesOnTheirType) {
    JoinedLobby joined;
    int connected = 0;
    std::vector<std::string> received;
    joined.lobby.on_connected = [&] { ++connected; };
    joined.lobby.on_receive_data = [&](PacketCollection& body) { received.push_back(body.GetString("type")); };
    joined.lobby.is_host = true;
    joined.lobby.joining_host = joined.peer->LocalEndpoint();
    EXPECT_EQ(joined.lobby.other_player_name, "???");

    PacketCollection join = Typed("JoinSucceed");
    join.AddString("username", "Bobby");
    // Time passes before anything is sent, so the small heartbeat reading below can be told from
    // that of a channel that has just started.
    joined.world.StepSeconds(5);
    joined.Send(DataDatagram(1, join));
    joined.Send(DataDatagram(2, Typed("SyncCreatures")));
    joined.Send(DataDatagram(3, Typed("Heartbeat")));
    joined.StepFrame();

    EXPECT_TRUE(joined.lobby.join_succeeded);
    EXPECT_FALSE(joined.lobby.is_host);
    EXPECT_EQ(joined.lobby.other_player_name, "Bobby");
    EXPECT_EQ(connected, 1);
    // JoinSucceed and Heartbeat stay with the lobby and channel; of the three bodies, the screen's
    // callback sees just this one.
    EXPECT_EQ(received, std::vector<std::string>{"SyncCreatures"});
    EXPECT_LT(joined.udp.channel().heartbeat_elapsed_ms(), 20);

    // A body that does not decode is the channel's error to log.
    joined.Send(ByteArray{1, 4, 0, 0, 0, 0, 0, 1, 0, /* key length 7, then nothing */ 7, 0, 0, 0});
    // The first nine bytes read as data, id 4, chunk 0 of 1. The id is new, so the body is not
    // dropped as a copy of an earlier message and does reach the decoder.
    joined.StepFrame();
    EXPECT_TRUE(engine::testing::Logged(joined.world, "ends inside", engine::LogLevel::Error));
}

TEST(LobbyControl, AJoinSucceedOnlyCompletesAJoinUnderWay) {
    JoinedLobby joined;
    int connected = 0;
    joined.lobby.on_connected = [&] { ++connected; };
    joined.lobby.is_host = true;
    PacketCollection join = Typed("JoinSucceed");
    join.AddString("username", "Mallory");
    // joining_host is still unset here, which is what makes the lobby ignore this message.
    joined.Send(DataDatagram(1, join));
    joined.StepFrame();
    EXPECT_EQ(connected, 0);
    EXPECT_TRUE(joined.lobby.is_host);
    EXPECT_EQ(joined.lobby.other_player_name, "???");

    // Once, while joining: a second one changes nothing.
    joined.lobby.joining_host = joined.peer->LocalEndpoint();
    join.AddString("username", "Bobby");
    joined.Send(DataDatagram(2, join));
    joined.StepFrame();
    // Same body under a new id: with id 2 again the channel would drop it as a copy, and the
    // lobby's own check would go untested.
    joined.Send(DataDatagram(3, join));
    joined.StepFrame();
    EXPECT_EQ(connected, 1);
    EXPECT_FALSE(joined.lobby.is_host);
    EXPECT_EQ(joined.lobby.other_player_name, "Bobby");
}

TEST(LobbyControl, TheHeartbeatTimeoutTellsTheScreenAndEndsTheMatch) {
    JoinedLobby joined;
    int left = 0;
    joined.lobby.join_succeeded = true;
    joined.lobby.on_opponent_left = [&] { ++left; };
    // 900 frames are 15 s at 60 a second, past the 12 s of silence the channel tolerates; the peer
    // never answers.
    for (int frame = 0; frame < 60 * 15; ++frame) joined.StepFrame();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(joined.udp.channel().running());
    EXPECT_EQ(joined.lobby.client_connect, nullptr);
    // The peer was sent a heartbeat every 2 s until then, and resends of them;
    // the one queued at 12 s went with the ended channel.
    std::set<int32_t> heartbeats;
    while (true) {
        auto datagram = joined.peer->Receive();
        if (!datagram.ok() || !datagram->has_value()) break;
        // A resend keeps its message id, so the set counts messages and not datagrams: those
        // queued at 2, 4, 6, 8 and 10 s make five.
        heartbeats.insert(UdpChunkHeader::Read((*datagram)->bytes)->message_id);
    }
    EXPECT_EQ(heartbeats.size(), 5u);
}

TEST(LobbyControl, LeavingFromInsideAMessageClosesTheSocketSafely) {
    JoinedLobby joined;
    joined.lobby.on_receive_data = [&](PacketCollection& body) {
        if (body.GetString("type") == "Leave") joined.lobby.ExitMatch();
    };
    joined.Send(DataDatagram(1, Typed("Leave")));
    // Both datagrams are waiting when the frame starts, so the pass must stop after the first
    // one's handler has closed the socket.
    joined.Send(DataDatagram(2, Typed("Later")));
    joined.StepFrame();
    joined.StepFrame();
    EXPECT_EQ(joined.lobby.client_connect, nullptr);
    EXPECT_FALSE(joined.udp.channel().running());
    // The message being delivered when the match ended must not be entered in the record
    // afterwards, or a later match would start with it.
    EXPECT_TRUE(joined.udp.channel().recently_executed_messages().empty());
    EXPECT_FALSE(engine::testing::Logged(joined.world, "", engine::LogLevel::Error));
    joined.lobby.EndAll();  // again, from idle: harmless
}

}  // namespace
}  // namespace zorbel
