// The lobby's datagrams as others may send them, good and bad, and the
// choice of the own address and of the lobby's network settings.
#include "multiplayer/LobbyTexts.h"

#include "engine/assets/PackSettings.h"
#include "multiplayer/LanSettings.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace zorbel {
namespace {

using GameType = JoinablePlayer::GameType;

// Frames the text as the lobby does, with a zero byte in front, so that a case built with it
// varies the text alone.
std::vector<uint8_t> Datagram(const std::string& text) { return LobbyDatagram(text); }

// Takes the bytes as they are, for datagrams whose first byte is not zero or that have no text at
// all.
std::vector<uint8_t> Raw(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

// Dereferences the parse result unchecked, so pass it valid dotted addresses only.
uint32_t Address(const char* text) { return *engine::Ipv4Endpoint::ParseAddress(text); }

// One datagram and the outcome it must have. The username is compared for presences and goodbyes,
// the type and address for presences alone; other cases leave the defaults.
struct BroadcastCase {
    const char* name;
    std::vector<uint8_t> datagram;
    // not_lobby is a successful parse with an empty optional: the datagram belongs to someone
    // else. error is a failed parse: it begins as a lobby text but breaks the format.
    enum { presence, goodbye, not_lobby, error } expect;
    std::string username = {};
    GameType type = GameType::ARENA_NEW;
    const char* address = "0.0.0.0";
};

class LobbyBroadcasts : public ::testing::TestWithParam<BroadcastCase> {};

// Checks the outcome from the outside in: first the result, then the optional, then which
// broadcast the variant holds. Each outcome but presence returns early, so the later dereferences
// are reached only when there is a value.
TEST_P(LobbyBroadcasts, ParseStrictly) {
    const BroadcastCase& c = GetParam();
    auto parsed = ParseLobbyBroadcast(c.datagram);
    if (c.expect == BroadcastCase::error) {
        EXPECT_FALSE(parsed.ok());
        return;
    }
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    if (c.expect == BroadcastCase::not_lobby) {
        EXPECT_FALSE(parsed->has_value());
        return;
    }
    ASSERT_TRUE(parsed->has_value());
    if (c.expect == BroadcastCase::goodbye) {
        ASSERT_TRUE(std::holds_alternative<GoodbyeBroadcast>(**parsed));
        EXPECT_EQ(std::get<GoodbyeBroadcast>(**parsed).username, c.username);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<PresenceBroadcast>(**parsed));
    const auto& presence = std::get<PresenceBroadcast>(**parsed);
    EXPECT_EQ(presence.username, c.username);
    EXPECT_EQ(presence.game_type, c.type);
    EXPECT_EQ(presence.address, Address(c.address));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LobbyBroadcasts,
    ::testing::Values(
        BroadcastCase{"Presence", Datagram("ZorbelFind|Bobby|ARENA_NEW|10.0.0.5"), BroadcastCase::presence, "Bobby",
                      GameType::ARENA_NEW, "10.0.0.5"},
        BroadcastCase{"TypeInAnyCase", Datagram("ZorbelFind|Bobby|arena_new|10.0.0.5"), BroadcastCase::presence, "Bobby",
                      GameType::ARENA_NEW, "10.0.0.5"},
        BroadcastCase{"OldType", Datagram("ZorbelFind|Old One|ARENA|192.168.1.9"), BroadcastCase::presence, "Old One",
                      GameType::ARENA, "192.168.1.9"},
        BroadcastCase{"NameGoodbyeIsANameInAPresence", Datagram("ZorbelFind|Goodbye|TRADE_NEW|10.0.0.5"),
                      BroadcastCase::presence, "Goodbye", GameType::TRADE_NEW, "10.0.0.5"},
        BroadcastCase{"Goodbye", Datagram("ZorbelFind|Bobby|Goodbye"), BroadcastCase::goodbye, "Bobby"},
        BroadcastCase{"Empty", {}, BroadcastCase::not_lobby},
        BroadcastCase{"NotStartingWithZero", Raw("\x01ZorbelFind|Bobby|Goodbye"), BroadcastCase::not_lobby},
        BroadcastCase{"OtherProgram", Datagram("HELLO|world|x|y"), BroadcastCase::not_lobby},
        BroadcastCase{"JustAByte", Raw(std::string(1, '\0')), BroadcastCase::not_lobby},
        BroadcastCase{"TooFewFields", Datagram("ZorbelFind|Bobby"), BroadcastCase::error},
        // A "|" in a name shifts the fields: never read as a goodbye or a type.
        BroadcastCase{"BarInNameMakesGoodbye", Datagram("ZorbelFind|a|Goodbye|ARENA_NEW|10.0.0.5"), BroadcastCase::error},
        BroadcastCase{"BarInNameShiftsType", Datagram("ZorbelFind|a|b|ARENA_NEW|10.0.0.5"), BroadcastCase::error},
        BroadcastCase{"GoodbyeWithMore", Datagram("ZorbelFind|Bobby|Goodbye|10.0.0.5|x"), BroadcastCase::error},
        BroadcastCase{"UnknownType", Datagram("ZorbelFind|Bobby|CHESS|10.0.0.5"), BroadcastCase::error},
        BroadcastCase{"ShortAddress", Datagram("ZorbelFind|Bobby|ARENA_NEW|10.1"), BroadcastCase::error},
        BroadcastCase{"NameAddress", Datagram("ZorbelFind|Bobby|ARENA_NEW|localhost"), BroadcastCase::error},
        BroadcastCase{"EmptyName", Datagram("ZorbelFind||ARENA_NEW|10.0.0.5"), BroadcastCase::error},
        BroadcastCase{"LongName", Datagram("ZorbelFind|" + std::string(65, 'n') + "|ARENA_NEW|10.0.0.5"),
                      BroadcastCase::error},
        BroadcastCase{"ControlCharacter", Datagram("ZorbelFind|Bo\nb|ARENA_NEW|10.0.0.5"), BroadcastCase::error},
        BroadcastCase{"Oversized", Datagram("ZorbelFind|Bobby|ARENA_NEW|10.0.0.5|" + std::string(300, 'x')),
                      BroadcastCase::error}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(LobbyTexts, JoinRequestsAreFourExactFields) {
    auto good = ParseJoinRequest(Datagram("ZorbelPlay|Join|Bobby|10.0.0.7"));
    // The && keeps has_value() from being asked of a failed result.
    ASSERT_TRUE(good.ok() && good->has_value());
    EXPECT_EQ((*good)->username, "Bobby");
    EXPECT_EQ((*good)->address, Address("10.0.0.7"));

    // A first byte other than zero means the datagram is not for the lobby, so the parse succeeds
    // with no request in it. The escape ends at \x05 because "Z" is not a hex digit; a text
    // starting with A to F would be swallowed into it.
    EXPECT_FALSE(ParseJoinRequest(Raw("\x05ZorbelPlay|Join|Bobby|10.0.0.7"))->has_value());
    // Each text breaks one thing: a missing field, a "|" in the name that makes five fields, the
    // wrong first word, the wrong second word, an empty name, a short address. Unlike for
    // broadcasts, where another program's text counts as not_lobby, a wrong first word is an error
    // here.
    for (const char* bad : {"ZorbelPlay|Join|Bobby", "ZorbelPlay|Join|Bo|bby|10.0.0.7", "ZorbelFind|Join|Bobby|10.0.0.7",
                            "ZorbelPlay|Leave|Bobby|10.0.0.7", "ZorbelPlay|Join||10.0.0.7", "ZorbelPlay|Join|Bobby|10.0.0"}) {
        EXPECT_FALSE(ParseJoinRequest(Datagram(bad)).ok()) << bad;
    }
}

// The three texts are what the parsers above accept, so a change of format must be made on both
// sides. In the non-ASCII example "ë" takes two bytes and the fox four, yet each gives one "?",
// and the datagram is six bytes with its leading zero.
TEST(LobbyTexts, TextsAreWrittenAsAsciiAfterAZeroByte) {
    EXPECT_EQ(PresenceText("Bobby", GameType::RECOMMENDATION, Address("10.0.0.5")), "ZorbelFind|Bobby|RECOMMENDATION|10.0.0.5");
    EXPECT_EQ(GoodbyeText("Bobby"), "ZorbelFind|Bobby|Goodbye");
    EXPECT_EQ(JoinRequestText("Bobby", Address("172.16.0.1")), "ZorbelPlay|Join|Bobby|172.16.0.1");
    // One "?" for each character outside ASCII, however many bytes it takes.
    EXPECT_EQ(LobbyDatagram("Zoë 🦊"), Raw(std::string(1, '\0') + "Zo? ?"));
    // A "|" in a name would add a field, and the receiver would refuse the whole text.
    EXPECT_FALSE(UsernameFitsLobby("Bo|bby"));
    EXPECT_TRUE(UsernameFitsLobby("Bobby"));
}

// 172.15 and 172.32 lie just outside the private block 172.16 to 172.31, and 192.169 just beyond
// 192.168. Loopback does not count as private, which keeps it from being chosen as the own address
// below.
TEST(LobbyTexts, PrivateAddresses) {
    for (const char* ip : {"10.0.0.5", "172.16.0.1", "172.31.255.255", "192.168.1.9"}) EXPECT_TRUE(IsPrivateIP(ip)) << ip;
    for (const char* ip : {"172.15.0.1", "172.32.0.1", "11.0.0.1", "127.0.0.1", "192.169.0.1"})
        EXPECT_FALSE(IsPrivateIP(ip)) << ip;
}

TEST(LobbyTexts, TheOwnAddressIsTheFirstPrivateOneOfAnInterfaceThatIsUp) {
    const std::vector<engine::NetworkInterface> interfaces = {
        {"lo", true, {Address("127.0.0.1")}},
        {"eth0", false, {Address("10.1.1.1")}},
        {"eth1", true, {Address("8.8.4.4"), Address("192.168.0.20")}},
        {"wlan0", true, {Address("10.0.0.9")}},
    };
    // lo has no private address, eth0 has one but is down, and eth1's first address is public, so
    // its second is taken. wlan0 would also do but comes later in the list.
    EXPECT_EQ(*ChooseOwnAddress(interfaces, engine::PlatformKind::Desktop), Address("192.168.0.20"));
    // Phones take their Wi-Fi first.
    EXPECT_EQ(*ChooseOwnAddress(interfaces, engine::PlatformKind::Android), Address("10.0.0.9"));
    // With loopback alone there is an error and no fallback address.
    auto none = ChooseOwnAddress({{"lo", true, {Address("127.0.0.1")}}}, engine::PlatformKind::Desktop);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().message, "Local IP Address Not Found!");
}

class LanSettingsTest : public engine::testing::WorldTest {
protected:
    // Sets the values in the world's pack settings, then reads them as the game would. Overrides
    // stay in that world, but googletest builds a new fixture for each test, so none carries over.
    engine::Result<LanSettings> Read(std::initializer_list<std::pair<const char*, const char*>> values) {
        engine::PackSettings& pack = engine::PackSettings::Of(world);
        for (const auto& [key, value] : values) pack.Override(key, value);
        return LanSettings::Read(pack);
    }
};

TEST_F(LanSettingsTest, DefaultsAreTheGamesPortsAndTheBroadcast) {
    auto settings = Read({});
    ASSERT_TRUE(settings.ok());
    EXPECT_EQ(settings->bind_address, engine::Ipv4Endpoint::any_address);
    EXPECT_FALSE(settings->own_address.has_value());
    EXPECT_EQ(settings->discovery_port, 10663);
    EXPECT_EQ(settings->direct_port, 10664);
    // The sole default target is the broadcast address on the discovery port, so presences go to
    // the port that is listened on.
    EXPECT_EQ(settings->presence_targets, (std::vector<engine::Ipv4Endpoint>{{engine::Ipv4Endpoint::broadcast_address, 10663}}));
}

TEST_F(LanSettingsTest, ValuesFromTheCommandLine) {
    // The space after the comma in the target list is deliberate: it must be accepted, though a
    // trailing comma is not.
    auto settings = Read({{"lan_bind_address", "127.0.0.2"},
                          {"lan_own_address", "127.0.0.2"},
                          {"lan_presence_targets", "127.0.0.2:10700, 127.0.0.3:10700"},
                          {"lan_discovery_port", "10700"},
                          {"lan_direct_port", "10701"}});
    ASSERT_TRUE(settings.ok()) << settings.error().message;
    EXPECT_EQ(settings->bind_address, Address("127.0.0.2"));
    EXPECT_EQ(settings->own_address, Address("127.0.0.2"));
    EXPECT_EQ(settings->presence_targets,
              (std::vector<engine::Ipv4Endpoint>{{Address("127.0.0.2"), 10700}, {Address("127.0.0.3"), 10700}}));
    EXPECT_EQ(settings->direct_port, 10701);
}

// The rows cover a port below and one above the range 1 to 65535, a port that is not a number, an
// address of three parts, a target without a port, and a trailing comma that leaves an empty
// target.
TEST(LanSettings, ABadValueNamesItsSetting) {
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"lan_discovery_port", "0"},
             {"lan_direct_port", "70000"},
             {"lan_direct_port", "ten"},
             {"lan_bind_address", "127.0.0"},
             {"lan_presence_targets", "127.0.0.3"},
             {"lan_presence_targets", "127.0.0.3:1,"}}) {
        // Each case needs its own world. In a shared one the bad lan_discovery_port of the first
        // row would still be set in the second, and the error could name the wrong setting.
        engine::testing::TempFolder folder_for_case;
        engine::World fresh(engine::testing::TestWorldOptions(folder_for_case.path()));
        engine::PackSettings::Of(fresh).Override(key, value);
        auto settings = LanSettings::Read(engine::PackSettings::Of(fresh));
        ASSERT_FALSE(settings.ok()) << key << "=" << value;
        EXPECT_NE(settings.error().message.find(key), std::string::npos) << settings.error().message;
    }
}

}  // namespace
}  // namespace zorbel
