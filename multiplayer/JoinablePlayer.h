#pragma once
// One device heard on the local network, and the kinds of game a device can
// announce. Devices join only when they announce the same kind.
#include "engine/core/Result.h"
#include "engine/net/UdpSocket.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorbel {

struct JoinablePlayer {
    // Sent by name in presence broadcasts; older versions of the game announce
    // ARENA and TRADE, which no screen opens any more.
    enum class GameType : int32_t { ARENA = 0, ARENA_NEW = 1, TRADE = 2, TRADE_NEW = 3, RECOMMENDATION = 4 };

    std::string username;
    GameType game_type = GameType::ARENA_NEW;
    // The address it announced, with the game port.
    engine::Ipv4Endpoint endPoint;
};

std::string_view GameTypeName(JoinablePlayer::GameType type);
// The name as announced, in any case ("arena_new" is ARENA_NEW).
engine::Result<JoinablePlayer::GameType> ParseGameType(std::string_view name);
// The untranslated label of a list row: what can be joined, or "OLD VERSION".
std::string_view GameTypeLabel(JoinablePlayer::GameType type);

}  // namespace zorbel
