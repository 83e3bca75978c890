/*
 * Sends datagrams between real sockets on the loopback address and checks what the calls report
 * while a socket is open, in use and closed. Sockets are bound to port 0, so the system picks a
 * free port, and a peer is reached through its LocalEndpoint. Receive answers in two layers: the
 * outer result tells whether the call worked, the optional inside whether a datagram was there.
 * The last tests cover address parsing and lookups on the machine itself.
 */
#include "engine/net/UdpSocket.h"

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// The caller owns the socket, and destroying the pointer ends it just as Close does.
std::unique_ptr<UdpSocket> OpenLoopback() {
    auto opened = UdpSocket::Open({.bind = {Ipv4Endpoint::loopback_address, 0}});
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
    return std::move(*opened);
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(UdpSocket, AnOpenSocketIsAnExchangeInFlightOfItsWorld) {
    testing::TempFolder folder;
    // The World has to exist before the sockets open, so that they are counted among its
    // exchanges.
    World world(testing::TestWorldOptions(folder.path()));
    auto a = OpenLoopback();
    auto b = OpenLoopback();
    EXPECT_TRUE(world.exchanges().any());
    a->Close();
    a->Close();  // a second close counts nothing
    // The socket b is still open. Had the second Close been counted too, the two closes would have
    // used up both sockets and this would be false.
    EXPECT_TRUE(world.exchanges().any());
    b.reset();
    EXPECT_FALSE(world.exchanges().any());
}

TEST(UdpSocket, ReceivesWithTheSourceAndNeverBlocks) {
    auto a = OpenLoopback();
    auto b = OpenLoopback();
    // The port asked for was 0, so LocalEndpoint must report the one really assigned; the sends
    // below use it as their target.
    EXPECT_NE(a->LocalEndpoint().port, 0);
    EXPECT_EQ(a->LocalEndpoint().address, Ipv4Endpoint::loopback_address);

    auto nothing = b->Receive();
    // An empty queue is a success without a value, which keeps it apart from a failed read.
    ASSERT_TRUE(nothing.ok());
    EXPECT_FALSE(nothing->has_value());
    EXPECT_FALSE(*b->HasDatagramWaiting());

    ASSERT_TRUE(a->SendTo(Bytes("hello"), b->LocalEndpoint()).ok());
    // Nothing waits between the send and this read, so the test counts on loopback delivery being
    // finished when SendTo returns.
    auto received = b->Receive();
    ASSERT_TRUE(received.ok() && received->has_value());
    EXPECT_EQ((*received)->bytes, Bytes("hello"));
    EXPECT_EQ((*received)->source, a->LocalEndpoint());
}

// The byte count of the queue's head is 0 for an empty datagram; a reader that
// trusted it would never read on, and one stray empty datagram would stall it.
TEST(UdpSocket, AnEmptyDatagramAtTheHeadIsWaitingAndReadable) {
    auto a = OpenLoopback();
    auto b = OpenLoopback();
    ASSERT_TRUE(a->SendTo({}, b->LocalEndpoint()).ok());
    ASSERT_TRUE(a->SendTo(Bytes("next"), b->LocalEndpoint()).ok());

    // Two datagrams are queued, yet the count is for the head alone: 0 now, and 4 for "next" once
    // the empty one has been read.
    EXPECT_EQ(*b->BytesWaiting(), 0);
    EXPECT_TRUE(*b->HasDatagramWaiting());
    auto empty = b->Receive();
    ASSERT_TRUE(empty.ok() && empty->has_value());
    EXPECT_TRUE((*empty)->bytes.empty());
    EXPECT_EQ(*b->BytesWaiting(), 4);
    auto next = b->Receive();
    ASSERT_TRUE(next.ok() && next->has_value());
    EXPECT_EQ((*next)->bytes, Bytes("next"));
}

TEST(UdpSocket, BuffersPortsAndClosing) {
    auto a = OpenLoopback();
    ASSERT_TRUE(a->SetReceiveBufferSize(1 << 16).ok());
    ASSERT_TRUE(a->SetSendBufferSize(1 << 16).ok());
    // 1 << 16 is 65536. The value read back can be larger than the one set, so only a lower bound
    // is checked.
    EXPECT_GE(*a->ReceiveBufferSize(), 1 << 16);  // the system doubles what it grants
    EXPECT_GE(*a->SendBufferSize(), 1 << 16);

    // The first socket must still be open here, since it is what keeps the port taken.
    auto taken = UdpSocket::Open({.bind = a->LocalEndpoint()});
    ASSERT_FALSE(taken.ok());
    EXPECT_NE(taken.error().message.find("cannot bind"), std::string::npos);

    // Copied before the close, so that the send below has a proper target and can fail only
    // because its socket is closed.
    auto peer = a->LocalEndpoint();
    a->Close();
    a->Close();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(a->SendTo(Bytes("x"), peer).outcome, UdpSendOutcome::failed);
    EXPECT_FALSE(a->Receive().ok());
    EXPECT_FALSE(a->HasDatagramWaiting().ok());

    auto broadcast = UdpSocket::Open({.bind = {Ipv4Endpoint::loopback_address, 0}, .broadcast = true});
    EXPECT_TRUE(broadcast.ok());
}

TEST(Ipv4Endpoint, ParsesOnlyFourDottedParts) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"127.0.0.1", true, 0x7F000001}, {"192.168.1.9", true, 0xC0A80109}, {"10.1", false, 0},
        {"256.0.0.1", false, 0},         {"1.2.3.4 ", false, 0},           {"", false, 0},
    };
    for (const auto& c : cases) {
        auto parsed = Ipv4Endpoint::ParseAddress(c.text);
        EXPECT_EQ(parsed.ok(), c.ok) << c.text;
        if (c.ok && parsed.ok()) {
            EXPECT_EQ(*parsed, c.address) << c.text;
        }
    }
    EXPECT_EQ((Ipv4Endpoint{0xC0A80109, 10664}).ToString(), "192.168.1.9:10664");
}

TEST(NetworkInterfaces, ListLoopbackAndResolveTheHostName) {
    auto interfaces = ListNetworkInterfaces();
    // The loopback interface is searched for by address, because names and order differ between
    // machines.
    auto loopback = std::find_if(interfaces.begin(), interfaces.end(), [](const NetworkInterface& i) {
        return std::find(i.ipv4_addresses.begin(), i.ipv4_addresses.end(), Ipv4Endpoint::loopback_address) !=
               i.ipv4_addresses.end();
    });
    // An ASSERT, because the next check reads through the iterator.
    ASSERT_NE(loopback, interfaces.end());
    EXPECT_TRUE(loopback->up);
    EXPECT_FALSE(HostName().empty());
    auto local = ResolveHostIpv4("localhost");
    ASSERT_TRUE(local.ok());
    EXPECT_FALSE(local->empty());
}

}  // namespace
}  // namespace engine
