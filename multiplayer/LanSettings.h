#pragma once
// Where the lobby listens and whom it tells it is there. The defaults are the
// game's own (every address, broadcast on the discovery port, the own address
// from the interface list); the pack's settings change them, so that two games
// can meet on one machine over loopback (each bound to its own 127.x address,
// announcing it and sending presence to the other's) and so that no test ever
// broadcasts from the machine's own network:
//   lan_bind_address      the address every lobby socket binds to
//   lan_own_address       the address announced in presence and join texts
//   lan_presence_targets  "address:port,address:port" the presence goes to
//   lan_discovery_port    presence and goodbye broadcasts
//   lan_direct_port       join requests and the host's game channel
#include "engine/core/Result.h"
#include "engine/net/UdpSocket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class PackSettings;
}

namespace zorbel {

struct LanSettings {
    static constexpr uint16_t kDiscoveryPort = 10663;
    static constexpr uint16_t kDirectCommunicationPort = 10664;

    uint32_t bind_address = engine::Ipv4Endpoint::any_address;
    std::optional<uint32_t> own_address;  // none: found from the interface list
    std::vector<engine::Ipv4Endpoint> presence_targets;
    uint16_t discovery_port = kDiscoveryPort;
    uint16_t direct_port = kDirectCommunicationPort;

    // A value that does not parse is an error naming the setting: the lobby
    // says so rather than announcing itself somewhere nobody listens.
    static engine::Result<LanSettings> Read(const engine::PackSettings& pack);
};

}  // namespace zorbel
