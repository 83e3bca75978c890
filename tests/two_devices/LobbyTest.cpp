// The lobby between whole games over loopback: the join list's rows and dots,
// the join handshake with its retries and its failure, and a silent peer.
#include "multiplayer/LobbyControl.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "multiplayer/JoinFriendsNib.h"
#include "multiplayer/LobbyTexts.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/two_devices/LanDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorbel::testing {
namespace {

using GameType = JoinablePlayer::GameType;
using ::testing::HasSubstr;
constexpr uint16_t kDiscovery = 10663;
constexpr uint16_t kDirect = 10664;

// What the screen that opened the list was told, on the device's own thread.
struct Opener {
    int connected = 0;
    int left = 0;
    int tried_self = 0;
    int back = 0;
    std::vector<std::string> received;
};

void OpenJoinList(Opener& opener, GameType type = GameType::ARENA_NEW) {
    LobbyControl::Instance->DelayedShowJoinList(
        0.75f, "PLAY AGAINST FRIENDS", header_text_col_t::white_header_text, [&opener] { ++opener.back; },
        menu_button_text_col_t::arena_red, "Stay on this screen.", engine::Color(0.99f, 0.66f, 1, 1),
        type, [&opener] { ++opener.connected; }, [&opener] { ++opener.left; },
        [&opener](PacketCollection& body) { opener.received.push_back(body.GetString("type")); },
        [&opener] { ++opener.tried_self; });
}

engine::GameObject* JoinList() { return WindowControl::Instance->GetWindow(LobbyControl::join_list_window).get(); }

std::string ChildText(engine::GameObject& object, const char* child) {
    engine::GameObject* found = object.Find(child);
    auto* text = found ? found->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
}

struct Row {
    std::string name;
    std::string label;
    float y;
    float alpha;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const auto& nib : LobbyControl::Instance->instantiated_join_nibs) {
        if (!nib) continue;
        rows.push_back({ChildText(*nib, "TextUsername"), ChildText(*nib, "TextBattle"), nib->transform().localPosition().y,
                        nib->GetComponent<engine::CanvasGroup>()->alpha});
    }
    return rows;
}

int RowOf(const std::string& name, const std::string& address) {
    const auto& players = LobbyControl::Instance->joinable_players;
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].username == name && players[i].endPoint.address == *engine::Ipv4Endpoint::ParseAddress(address))
            return static_cast<int>(i);
    }
    return -1;
}

// The screen reader's item that shows `part`, as the terminal prints it (a clock's change prints nothing).
std::optional<engine::ScreenItem> ItemShowing(const std::string& part) {
    for (const engine::ScreenItem& item : engine::ScreenText::Read()) {
        if (item.text.find(part) != std::string::npos) return item;
    }
    return std::nullopt;
}

std::string PopupHeader() {
    PopupController& popups = *PopupController::Instance;
    return popups.curr_popup == PopupController::popup::none ? "" : popups.popup_header_text->text();
}

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices.Add(alice);
        devices.Add(bobby);
        devices.StartUp();
    }
    void OpenBoth() {
        alice.Do([&] { OpenJoinList(alice_screen); });
        bobby.Do([&] { OpenJoinList(bobby_screen); });
        ASSERT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->joinable_players.size() == 2; }, 3));
    }
    bool Joined() {
        return devices.StepUntil([] { return LobbyControl::Instance->join_succeeded && !JoinList(); }, 3);
    }

    LanDevice alice{"Alice", 2};
    LanDevice bobby{"Bobby", 3};
    LanDevices devices;
    Opener alice_screen, bobby_screen;
};

TEST_F(LobbyTest, EachDeviceListsItselfAndTheOtherWithDotsBelow) {
    alice.Do([&] { OpenJoinList(alice_screen); });
    bobby.Do([&] { OpenJoinList(bobby_screen); });
    devices.StepSeconds(0.75);
    std::vector<std::string> dots;
    for (int i = 0; i < 5; ++i) {
        dots.push_back(alice.Do([] { return ChildText(*JoinList(), "lower-text"); }));
        // The dots run with nothing new to read: the terminal takes them for a clock.
        alice.Do([] {
            const auto shown = ItemShowing("Searching Wifi");
            ASSERT_TRUE(shown);
            EXPECT_TRUE(shown->clock);
        });
        devices.StepSeconds(0.5);
    }
    EXPECT_EQ(dots, (std::vector<std::string>{".Searching Wifi.", "..Searching Wifi..", "...Searching Wifi...",
                                              "Searching Wifi", ".Searching Wifi."}));
    for (LanDevice* device : {&alice, &bobby}) {
        device->Do([] {
            EXPECT_EQ(ChildText(*JoinList(), "top-text"), "Stay on this screen.");
            const std::vector<Row> rows = Rows();
            ASSERT_EQ(rows.size(), 2u);
            // First heard first: each device hears itself at once.
            EXPECT_EQ(rows[0].name, LobbyControl::Instance->joinable_players[0].username);
            EXPECT_EQ(rows[0].y, 461);
            EXPECT_EQ(rows[1].y, 310);
            for (const Row& row : rows) {
                EXPECT_EQ(row.label, "ARENA");
                EXPECT_EQ(row.alpha, 1);
            }
        });
    }
}

TEST_F(LobbyTest, TheListKeepsOneRowPerNameAndAddress) {
    ASSERT_NO_FATAL_FAILURE(OpenBoth());
    RawDevice other(4, kDiscovery);
    const auto announce = [&](const std::string& text) {
        other.SendTo(LobbyDatagram(text), 2, kDiscovery);
        devices.Step(2);
    };
    const std::string four = LoopbackAddress(4);
    // An old version's device, then one whose name collides with a listed one.
    announce("ZorbelFind|Carol|ARENA|" + four);
    announce("ZorbelFind|Bobby|ARENA_NEW|" + four);
    // A listed name at a listed address keeps its first type; junk is skipped.
    announce("ZorbelFind|Carol|TRADE_NEW|" + four);
    announce("ZorbelFind|Mallory|CHESS|" + four);
    announce("ZorbelFind|a|Goodbye|ARENA_NEW|" + four);
    alice.Do([&] {
        const std::vector<Row> rows = Rows();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[2].name, "Carol");
        EXPECT_EQ(rows[2].label, "OLD VERSION");
        EXPECT_FLOAT_EQ(rows[2].alpha, 0.666f);
        EXPECT_EQ(rows[3].name, "Bobby");
        EXPECT_EQ(rows[3].y, 8);
        EXPECT_EQ(LobbyControl::Instance->joinable_players[2].game_type, GameType::ARENA);
    });
    // A goodbye takes the name away only as heard from the address it comes from.
    announce("ZorbelFind|Bobby|Goodbye");
    alice.Do([&] {
        EXPECT_EQ(RowOf("Bobby", four), -1);
        EXPECT_NE(RowOf("Bobby", bobby.address), -1);
        EXPECT_EQ(Rows().size(), 3u);
        // The wrong type cannot be joined.
        LobbyControl::Instance->ClickJoinNib(RowOf("Carol", four));
        EXPECT_EQ(PopupHeader(), "ERROR");
        EXPECT_EQ(PopupBody(), "Could not join - wrong game type!");
        PopupController::Instance->PressPopupOkay();
        // Its own row asks the screen and changes nothing.
        LobbyControl::Instance->ClickJoinNib(RowOf("Alice", alice.address));
        EXPECT_EQ(PopupHeader(), "");
        EXPECT_TRUE(LobbyControl::Instance->broadcast_as_joinable);
    });
    EXPECT_EQ(alice_screen.tried_self, 1);
}

TEST_F(LobbyTest, AFloodOfRefusedTextsIsLoggedAsOneSummaryASecond) {
    ASSERT_NO_FATAL_FAILURE(OpenBoth());
    RawDevice other(4, kDiscovery);
    RawDevice joiner(4);
    // 1.2 s of 40 texts a frame that claim to be presences and do not parse,
    // and a request that does not parse to the join socket every frame.
    constexpr int frames = 72, per_frame = 40;
    for (int frame = 0; frame < frames; ++frame) {
        for (int i = 0; i < per_frame; ++i) {
            other.SendTo(LobbyDatagram("ZorbelFind|Mallory" + std::to_string(i) + "|CHESS|" + LoopbackAddress(4)), 2,
                         kDiscovery);
        }
        joiner.SendTo(LobbyDatagram("ZorbelPlay|Join|Mallory"), 2, kDirect);
        devices.Step();
    }
    devices.StepSeconds(2.5);
    const std::vector<std::string> lines = alice.Do([] {
        std::vector<std::string> refused;
        for (const engine::LogEntry& entry : engine::World::Current().log().Entries()) {
            if (entry.level == engine::LogLevel::Warning &&
                (entry.message.find("lobby text") != std::string::npos || entry.message.find("join socket") != std::string::npos))
                refused.push_back(entry.message);
        }
        return refused;
    });
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("ERROR: lobby text from " + LoopbackAddress(4)), std::string::npos) << lines[0];
    size_t counted = 1;
    for (const std::string& summary : {lines[1], lines[2]}) {
        ASSERT_NE(summary.find("ERROR: refused "), std::string::npos) << summary;
        counted += std::stoul(summary.substr(summary.find("refused ") + 8));
        EXPECT_NE(summary.find(" lobby texts in the last second (last: "), std::string::npos) << summary;
    }
    EXPECT_EQ(counted, static_cast<size_t>(frames * (per_frame + 1)));
    // The list is as it was.
    alice.Do([&] { EXPECT_EQ(Rows().size(), 2u); });
}

// A name heard from another device shows as it was sent: in its row, and in
// the popup of the join a finger's tap on that row starts.
TEST(LobbyNamesTest, APeersNameShowsAsSentInItsRowAndItsJoin) {
    const std::string evil = "<color=red>evil</color>";
    LanDevice host{evil, 2};
    LanDevice joiner{"Bobby", 3};
    LanDevices devices;
    for (LanDevice* device : {&host, &joiner}) {
        // A returning player's: no age gate or terms popup covers the list.
        device->Do([device] {
            device->game.prefs().SetString("age_gate", "is_adult");
            device->game.prefs().SetInt("terms_accepted", 1);
            device->game.prefs().SetInt("n_sessions", 3);
            device->game.prefs().SetInt("got_2_sessions_token", 1);
        });
        devices.Add(*device);
    }
    devices.StartUp();
    Opener host_screen, joiner_screen;
    host.Do([&] { OpenJoinList(host_screen); });
    joiner.Do([&] { OpenJoinList(joiner_screen); });
    ASSERT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->joinable_players.size() == 2; }, 3));
    devices.Step(2);
    const bool pressed = joiner.Do([&] {
        for (const engine::ScreenItem& item : engine::ScreenText::Read()) {
            if (item.tappable() && item.text.find(evil) != std::string::npos) return GameWorld::PressOnScreen(item.text);
        }
        ADD_FAILURE() << "no row of " << evil << " on the screen:\n" << GameWorld::Screen();
        return false;
    });
    ASSERT_TRUE(pressed);
    devices.Step(2);
    joiner.Do([&] { EXPECT_THAT(GameWorld::Screen(), HasSubstr("Joining " + evil + "\n")); });
    EXPECT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->join_succeeded; }, 3));
}

TEST_F(LobbyTest, ARowTapJoinsTheHostAndBothHandOver) {
    ASSERT_NO_FATAL_FAILURE(OpenBoth());
    bobby.Do([&] {
        engine::GameObject& row = *LobbyControl::Instance->instantiated_join_nibs[RowOf("Alice", alice.address)];
        row.GetComponent<JoinFriendsNib>()->OnClick();
        EXPECT_EQ(PopupHeader(), "Joining Alice");
    });
    ASSERT_TRUE(Joined());
    alice.Do([] {
        EXPECT_TRUE(LobbyControl::Instance->is_host);
        EXPECT_EQ(LobbyControl::Instance->other_player_name, "Bobby");
        EXPECT_EQ(LobbyControl::Instance->broadcast_availability_client, nullptr);
        EXPECT_TRUE(UdpUtilities::Instance->channel().running());
    });
    bobby.Do([] {
        EXPECT_FALSE(LobbyControl::Instance->is_host);
        EXPECT_EQ(LobbyControl::Instance->other_player_name, "Alice");
    });
    EXPECT_EQ(alice_screen.connected, 1);
    EXPECT_EQ(bobby_screen.connected, 1);
    // The channel carries the screens' own messages from here.
    alice.Do([] {
        PacketCollection hello;
        hello.AddString("type", "SyncCreatures");
        ASSERT_TRUE(UdpUtilities::Instance->SendData(hello).ok());
    });
    ASSERT_TRUE(devices.StepUntil([&] { return !bobby_screen.received.empty(); }, 2));
    EXPECT_EQ(bobby_screen.received, std::vector<std::string>{"SyncCreatures"});
    devices.StepSeconds(0.3);
    bobby.Do([] { EXPECT_FALSE(LobbyControl::Instance->join_routine); });

    // Then one device falls silent: the other reports it after the time-out and ends the match.
    for (int frame = 0; frame < 60 * 13 && alice_screen.left == 0; ++frame) alice.world().Step();
    EXPECT_EQ(alice_screen.left, 1);
    alice.Do([] {
        EXPECT_FALSE(UdpUtilities::Instance->channel().running());
        EXPECT_EQ(LobbyControl::Instance->host_listen, nullptr);
    });
}

TEST_F(LobbyTest, AJoinNobodyAnswersIsRetriedThenGivenUp) {
    ASSERT_NO_FATAL_FAILURE(OpenBoth());
    // A device that is listed but never answers: it only counts requests.
    RawDevice silent(4, kDirect);
    RawDevice announcer(4);
    announcer.SendTo(LobbyDatagram("ZorbelFind|Carol|ARENA_NEW|" + LoopbackAddress(4)), 3, kDiscovery);
    for (int frame = 0; frame < 60 && bobby.Do([] { return LobbyControl::Instance->joinable_players.size(); }) < 3; ++frame)
        devices.Step();
    bobby.Do([&] { LobbyControl::Instance->ClickJoinNib(RowOf("Carol", LoopbackAddress(4))); });
    // Bobby has left the list: Alice hears its goodbye.
    devices.StepSeconds(1);
    alice.Do([&] { EXPECT_EQ(RowOf("Bobby", bobby.address), -1); });
    devices.StepSeconds(10.5);
    bobby.Do([] { EXPECT_EQ(PopupHeader(), "Joining Carol"); });
    devices.StepSeconds(0.75);
    bobby.Do([] {
        EXPECT_EQ(PopupHeader(), "FAILED");
        EXPECT_EQ(PopupBody(), "Failed to join player. They may have quit the game");
        EXPECT_FALSE(UdpUtilities::Instance->channel().running());
        EXPECT_TRUE(LobbyControl::Instance->broadcast_as_joinable);
        // The join socket is kept for the next join.
        EXPECT_NE(LobbyControl::Instance->client_connect, nullptr);
    });
    const std::vector<engine::ReceivedDatagram> requests = silent.ReceiveAll();
    // One at once and one every quarter second until 12 s have passed.
    EXPECT_GE(requests.size(), 46u);
    EXPECT_LE(requests.size(), 49u);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].bytes, LobbyDatagram("ZorbelPlay|Join|Bobby|" + bobby.address));
    // Listing again from scratch: each device hears the other again.
    ASSERT_TRUE(devices.StepUntil([&] { return RowOf("Alice", alice.address) >= 0 && RowOf("Bobby", bobby.address) >= 0; }, 2));
}

TEST_F(LobbyTest, TheHostTakesOnlyARequestFromTheAddressItAnnounces) {
    ASSERT_NO_FATAL_FAILURE(OpenBoth());
    RawDevice joiner(4);
    joiner.SendTo(LobbyDatagram("ZorbelPlay|Join|Mallory|" + LoopbackAddress(5)), 2, kDirect);
    devices.Step(3);
    alice.Do([] {
        EXPECT_FALSE(LobbyControl::Instance->join_succeeded);
        EXPECT_TRUE(LobbyControl::Instance->listen_for_join_requests);
    });
    joiner.SendTo(LobbyDatagram("ZorbelPlay|Join|Mallory|" + LoopbackAddress(4)), 2, kDirect);
    devices.Step(3);
    alice.Do([] {
        EXPECT_TRUE(LobbyControl::Instance->is_host);
        EXPECT_EQ(LobbyControl::Instance->other_player_name, "Mallory");
    });
    EXPECT_EQ(alice_screen.connected, 1);
    // The host's "JoinSucceed" went to the socket the request came from.
    bool answered = false;
    for (int frame = 0; frame < 30 && !answered; ++frame) {
        for (const auto& datagram : joiner.ReceiveAll()) answered = answered || (!datagram.bytes.empty() && datagram.bytes[0] == 1);
        devices.Step();
    }
    EXPECT_TRUE(answered);
}

TEST_F(LobbyTest, ANameWithABarOrASocketInUseStopsTheLobbyWithAMessage) {
    alice.Do([&] {
        engine::World::Current().prefs().SetString("username", "Ali|ce");
        OpenJoinList(alice_screen);
    });
    RawDevice squatter(3, kDiscovery);  // Bobby's discovery port is taken
    bobby.Do([&] { OpenJoinList(bobby_screen); });
    devices.StepSeconds(1.5);
    alice.Do([] {
        EXPECT_NE(ChildText(*JoinList(), "lower-text").find("username cannot be used"), std::string::npos);
        EXPECT_FALSE(LobbyControl::Instance->broadcast_as_joinable);
        EXPECT_EQ(LobbyControl::Instance->host_listen, nullptr);
    });
    bobby.Do([] {
        const std::string shown = ChildText(*JoinList(), "lower-text");
        EXPECT_NE(shown.find("The local network cannot be used:"), std::string::npos) << shown;
        EXPECT_NE(shown.find("10663"), std::string::npos) << shown;
        EXPECT_FALSE(LobbyControl::Instance->show_dots);
        // The message that took the dots' place is news, not a clock.
        const auto message = ItemShowing("The local network cannot be used:");
        ASSERT_TRUE(message);
        EXPECT_FALSE(message->clock);
    });
}

}  // namespace
}  // namespace zorbel::testing
