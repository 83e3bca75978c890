// Announcing this device, hearing the others, the list's rows and the dots.
#include "multiplayer/LobbyControl.h"

#include "engine/assets/PackSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/LogError.h"
#include "framework/TranslationControl.h"
#include "multiplayer/JoinFriendsNib.h"
#include "multiplayer/LobbyTexts.h"
#include "services/PersistentContent.h"

#include <algorithm>

namespace zorbel {
namespace {

// A busy or hostile network cannot hold a frame up or grow the list without end.
constexpr int kMaxDatagramsPerFrame = 64;
// With 32 entries listed a newcomer is turned away; no older entry makes room for it.
constexpr size_t kMaxJoinablePlayers = 32;

// Rows stand 151 units apart from the top of the list's mask.
constexpr float kFirstRowY = 461;
// Row i sits at 461 - 151 * i: 461, 310, 159 and so on downwards.
constexpr float kRowSpacing = 151;

// A row without that child, or a child without a Text, is left as it is, so a template lacking a
// label does not stop the redraw.
void SetText(engine::GameObject& row, const char* child, const std::string& text) {
    if (engine::GameObject* found = row.Find(child)) {
        if (auto* label = found->GetComponent<engine::Text>()) label->SetText(text);
    }
}

// Null stands both for a missing child and for a child without a T, so callers need one test.
template <class T>
T* ChildComponent(engine::GameObject& row, const char* child) {
    engine::GameObject* found = row.Find(child);
    return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace

// Runs again after a failed join as well as at the start, so it clears the last failure first. The
// name and the settings are checked before a socket opens, and each socket opens before the
// routine that uses it starts.
void LobbyControl::StartBroadcasting() {
    lobby_failure.clear();
    if (!UsernameFitsLobby(Username())) {
        ShowLobbyFailure(TranslatedArena("Your username cannot be used on the local network. Please make a new one."));
        return;
    }
    auto settings = LanSettings::Read(engine::PackSettings::Current());
    if (!settings) {
        ShowLobbyFailure(settings.error().message);
        return;
    }
    lan_ = *settings;
    if (PersistentContent* platform = PersistentContent::Instance.get()) platform->TryGetMulticastLock();

    // Shows the failure itself and returns false, so each caller below only has to return, leaving
    // the later sockets and routines unstarted.
    const auto open = [this](std::unique_ptr<engine::UdpSocket>& slot, uint16_t port, bool broadcast) {
        engine::Status opened = OpenSocket(slot, port, broadcast);
        if (!opened) ShowLobbyFailure(opened.error().message);
        return opened.ok();
    };
    if (!open(broadcast_availability_client, 0, true)) return;
    // The old routine is stopped before its handle is overwritten; otherwise a second call would
    // leave two of them sending.
    StopRoutine(broadcast_as_joinable);
    broadcast_as_joinable = StartRoutine(BroadcastAsJoinable());
    if (!open(joinable_players_listener, lan_.discovery_port, true)) return;
    StopRoutine(refresh_joinable_players);
    refresh_joinable_players = StartRoutine(RefreshJoinablePlayers());
    if (!open(host_listen, lan_.direct_port, false)) return;
    // AcceptJoinRequest leaves this true, so a new round of listening has to put it back.
    join_succeeded = false;
    StopRoutine(listen_for_join_requests);
    listen_for_join_requests = StartRoutine(ListenForJoinRequests());
}

void LobbyControl::LogRefusal(const std::string& line) { LogError("ERROR: " + line); }

// Refused texts are handed over with the current time; both receive loops flush them once a frame.
void LobbyControl::RefuseText(std::string line) {
    refused_texts_.Add(engine::Time::realtimeSinceStartupAsDouble(), std::move(line));
}

// The dots must stop before the reason is written, because ShowDots rewrites the same "lower-text"
// label at each interval and would replace it. The reason also stays in lobby_failure until the
// next StartBroadcasting.
void LobbyControl::ShowLobbyFailure(const std::string& why) {
    LogError("ERROR: the local network lobby cannot run: " + why);
    lobby_failure = why;
    EndBroadcasting(true, true);
    StopRoutine(show_dots);
    show_dots = {};
    engine::GameObject* window = JoinListWindow();
    if (engine::GameObject* lower = window ? window->Find("lower-text") : nullptr) {
        if (auto* text = lower->GetComponent<engine::Text>()) {
            // ShowDots marks the label as a clock; a failure is something new to read, so the mark
            // comes off before the text goes in.
            text->clock = false;
            // Errors quote settings and system texts: shown as they are, never as tags.
            text->SetText(TranslatedArena("The local network cannot be used:") + "\n" + engine::EscapeRichText(why));
        }
    }
}

// The broadcast socket must still be open here. Nothing repeats a goodbye, so any result but ok is
// logged, and the loop goes on to the remaining targets.
void LobbyControl::SendGoodbye() {
    const std::vector<uint8_t> goodbye = LobbyDatagram(GoodbyeText(Username()));
    for (const engine::Ipv4Endpoint& target : lan_.presence_targets) {
        if (engine::UdpSendResult sent = broadcast_availability_client->SendTo(goodbye, target); !sent.ok()) {
            engine::Debug::LogError("Failed to send goodbye message: " + sent.error);
            LogError(sent.error);
        }
    }
}

// Takes ownership of the socket, so the caller's slot is free for a new one while the old one
// stays open for another half second.
engine::Routine LobbyControl::DelayedCleanupBroadcastClient(std::unique_ptr<engine::UdpSocket> client) {
    co_await engine::Wait(0.5f);
    client.reset();
}

// The name is read once, so a new name needs a restart of this routine. The address and the game
// type are read again each round, so a change of network shows in the next presence.
engine::Routine LobbyControl::BroadcastAsJoinable() {
    const std::string username = Username();
    while (true) {
        auto own = OwnAddress();
        if (!own) {
            ShowLobbyFailure(own.error().message);
            co_return;
        }
        const std::vector<uint8_t> presence = LobbyDatagram(PresenceText(username, my_game_type, *own));
        for (const engine::Ipv4Endpoint& target : lan_.presence_targets) {
            const engine::UdpSendResult sent = broadcast_availability_client->SendTo(presence, target);
            // A full buffer drops this one; the next goes out in half a second.
            if (sent.outcome == engine::UdpSendOutcome::failed) {
                ShowLobbyFailure(sent.error);
                co_return;
            }
        }
        co_await engine::Wait(presence_interval);
    }
}

// Takes what is waiting, up to 64 datagrams, and leaves the rest for the next frame. A closed
// listener ends the reading but not the routine, and a receive error is logged and tried again a
// frame later.
engine::Routine LobbyControl::RefreshJoinablePlayers() {
    while (true) {
        for (int read = 0; read < kMaxDatagramsPerFrame && joinable_players_listener; ++read) {
            auto received = joinable_players_listener->Receive();
            if (!received) {
                LogError("ERROR: discovery: " + received.error().message);
                break;
            }
            if (!received->has_value()) break;
            HandleReceivedBroadcast(**received);
        }
        refused_texts_.Flush(engine::Time::realtimeSinceStartupAsDouble());
        co_await engine::NextFrame();
    }
}

// This device's own presence is not filtered out here; ClickJoinNib recognises its address when
// the row is clicked.
void LobbyControl::HandleReceivedBroadcast(const engine::ReceivedDatagram& datagram) {
    auto parsed = ParseLobbyBroadcast(datagram.bytes);
    if (!parsed) {
        RefuseText("lobby text from " + datagram.source.ToString() + " ignored: " + parsed.error().message);
        return;
    }
    if (!parsed->has_value()) return;
    // An entry holds the address its presence announced, while a goodbye is matched by the address
    // it was sent from: the two must be equal for the entry to go.
    const uint32_t source = datagram.source.address;
    if (const auto* goodbye = std::get_if<GoodbyeBroadcast>(&**parsed)) {
        // A goodbye names no address: it removes that name as heard from where it came.
        std::erase_if(joinable_players, [&](const JoinablePlayer& player) {
            return player.username == goodbye->username && player.endPoint.address == source;
        });
        RedrawJoinList();
        return;
    }
    const PresenceBroadcast& presence = std::get<PresenceBroadcast>(**parsed);
    // Two friends may go by one name: an entry is a name at an address, and it
    // keeps the type it was first heard with.
    const bool known = std::any_of(joinable_players.begin(), joinable_players.end(), [&](const JoinablePlayer& player) {
        return player.username == presence.username && player.endPoint.address == presence.address;
    });
    if (known) return;
    // A player refused here is tried again with its next presence, and gets in once a goodbye has
    // freed a place.
    if (joinable_players.size() >= kMaxJoinablePlayers) {
        RefuseText("the join list is full; " + presence.username + " is not listed");
        return;
    }
    // The port is this device's own direct_port setting, since a presence carries none; both
    // devices must use the same one for a join request to arrive.
    joinable_players.push_back({presence.username, presence.game_type, {presence.address, lan_.direct_port}});
    RedrawJoinList();
}

// Rebuilds all rows from joinable_players, so row i shows entry i. Every change to that list must
// be followed by this call, or a row's index would point at another player in ClickJoinNib.
void LobbyControl::RedrawJoinList() {
    for (const engine::Ref<engine::GameObject>& row : instantiated_join_nibs) engine::Destroy(row);
    instantiated_join_nibs.clear();
    engine::GameObject* window = JoinListWindow();
    engine::GameObject* mask = window ? window->Find("mask") : nullptr;
    if (mask == nullptr || !template_join_nib) return;
    for (size_t i = 0; i < joinable_players.size(); ++i) {
        const JoinablePlayer& player = joinable_players[i];
        engine::GameObject& row = engine::Instantiate(*template_join_nib, mask);
        row.transform().SetLocalPosition({0, kFirstRowY - kRowSpacing * static_cast<float>(i), 0});
        // glm::quat takes w first, so this is no rotation.
        row.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        row.transform().SetLocalScale({1, 1, 1});
        instantiated_join_nibs.emplace_back(&row);
        // The name came from another device.
        SetText(row, "TextUsername", engine::EscapeRichText(player.username));
        SetText(row, "TextBattle", Translated(std::string(GameTypeLabel(player.game_type))));
        // Players of another game type stay listed but dimmed; ClickJoinNib answers a click on one
        // with a popup instead of joining.
        const bool compatible = player.game_type == my_game_type;
        const engine::Color colour = compatible ? col_compatible : col_incompatible;
        if (auto* label = ChildComponent<engine::Text>(row, "TextBattle")) label->color = colour;
        if (auto* circle = ChildComponent<engine::Image>(row, "circle")) circle->color = colour;
        if (auto* group = row.GetComponent<engine::CanvasGroup>()) group->alpha = compatible ? 1.0f : 0.666f;
        if (auto* nib = row.GetComponent<JoinFriendsNib>()) nib->index = static_cast<int32_t>(i);
    }
}

engine::Routine LobbyControl::ShowDots(engine::Color color) {
    engine::GameObject* window = JoinListWindow();
    engine::GameObject* lower = window ? window->Find("lower-text") : nullptr;
    // Held as a Ref because the label may be destroyed during a wait; it is tested again on each
    // turn.
    engine::Ref<engine::Text> text(lower ? lower->GetComponent<engine::Text>() : nullptr);
    if (!text) co_return;
    text->color = color;
    // The dots run on a timer with nothing new to read.
    text->clock = true;
    // Counts 1, 2, 3, 0 and round again, with the same number of dots on both sides: ".Searching
    // Wifi." up to three, then none.
    for (int dots = 1;; dots = (dots + 1) % 4) {
        if (!text) co_return;
        const std::string line(static_cast<size_t>(dots), '.');
        text->SetText(line + TranslatedArena("Searching Wifi") + line);
        co_await engine::Wait(presence_interval);
    }
}

}  // namespace zorbel
