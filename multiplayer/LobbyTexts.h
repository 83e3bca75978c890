#pragma once
// The lobby's datagrams: a 0 byte, then ASCII fields joined by "|".
//   presence  "ZorbelFind|<name>|<game type>|<address>"   broadcast every 0.5 s
//   goodbye   "ZorbelFind|<name>|Goodbye"                  broadcast once at the end
//   join      "ZorbelPlay|Join|<name>|<address>"           to the host, every 0.25 s
// Texts from other devices are parsed strictly: exactly these fields, a name
// of printable ASCII, a known game type, a dotted decimal address. Anything
// else that claims to be a lobby text is an error the caller logs; traffic
// that does not claim to be one is not a lobby text at all (nullopt).
#include "engine/core/Device.h"
#include "engine/core/Result.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/JoinablePlayer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorbel {

// A lobby text longer than this is refused before it is looked at: a name, a
// type and an address take well under a hundred bytes.
constexpr size_t kMaxLobbyTextBytes = 256;
// Names are made 5 to 20 characters long; another version may allow more.
constexpr size_t kMaxPeerNameBytes = 64;

// The name's "|" would shift the fields; such a name cannot enter the lobby.
bool UsernameFitsLobby(std::string_view username);

std::string PresenceText(std::string_view username, JoinablePlayer::GameType type, uint32_t own_address);
std::string GoodbyeText(std::string_view username);
std::string JoinRequestText(std::string_view username, uint32_t own_address);
// The 0 byte and the text; characters outside ASCII are sent as "?".
std::vector<uint8_t> LobbyDatagram(std::string_view text);

struct PresenceBroadcast {
    std::string username;
    JoinablePlayer::GameType game_type;
    uint32_t address;
};
struct GoodbyeBroadcast {
    std::string username;
};
using LobbyBroadcast = std::variant<PresenceBroadcast, GoodbyeBroadcast>;

engine::Result<std::optional<LobbyBroadcast>> ParseLobbyBroadcast(std::span<const uint8_t> datagram);

struct JoinRequest {
    std::string username;
    uint32_t address;
};
engine::Result<std::optional<JoinRequest>> ParseJoinRequest(std::span<const uint8_t> datagram);

// "10.", "172.16." to "172.31." and "192.168." addresses.
bool IsPrivateIP(std::string_view ip);

// This device's address on the local network: the first private IPv4 address
// of an interface that is up, preferring the platform's Wi-Fi interfaces
// ("wlan" on Android, "en" on the iPhone).
engine::Result<uint32_t> ChooseOwnAddress(const std::vector<engine::NetworkInterface>& interfaces,
                                          engine::PlatformKind platform);

}  // namespace zorbel
