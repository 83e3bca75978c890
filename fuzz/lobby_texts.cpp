// Presence, goodbye and join texts come from any device on the network.
// Parsing any bytes must end in a text, nothing or an error, and a parsed
// text must read back the same from the datagram it writes.
#include "multiplayer/LobbyTexts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorbel;
    auto broadcast = ParseLobbyBroadcast({data, size});
    if (broadcast.ok() && broadcast->has_value()) {
        if (const auto* presence = std::get_if<PresenceBroadcast>(&**broadcast)) {
            auto again = ParseLobbyBroadcast(LobbyDatagram(PresenceText(presence->username, presence->game_type, presence->address)));
            if (!again.ok() || !again->has_value() || std::get<PresenceBroadcast>(**again).username != presence->username)
                __builtin_trap();
        }
    }
    auto request = ParseJoinRequest({data, size});
    if (request.ok() && request->has_value()) {
        auto again = ParseJoinRequest(LobbyDatagram(JoinRequestText((*request)->username, (*request)->address)));
        if (!again.ok() || !again->has_value() || (*again)->address != (*request)->address) __builtin_trap();
    }
    return 0;
}
