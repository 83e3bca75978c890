/*
 * One table ties each game type to its announced name and its row label; lookups scan it from type
 * to text, and parsing scans it from name back to type.
 */
#include "multiplayer/JoinablePlayer.h"

#include "engine/text/Text.h"

#include <array>

namespace zorbel {
namespace {

using GameType = JoinablePlayer::GameType;

struct GameTypeRow {
    GameType type;
    std::string_view name;
    std::string_view label;
};

// Names must stay distinct for parsing; labels may repeat.
constexpr std::array<GameTypeRow, 5> kGameTypes = {{
    {GameType::ARENA, "ARENA", "OLD VERSION"},
    {GameType::ARENA_NEW, "ARENA_NEW", "ARENA"},
    {GameType::TRADE, "TRADE", "OLD VERSION"},
    {GameType::TRADE_NEW, "TRADE_NEW", "TRADE"},
    {GameType::RECOMMENDATION, "RECOMMENDATION", "RECOMMENDATION"},
}};

const GameTypeRow& RowOf(GameType type) {
    for (const GameTypeRow& row : kGameTypes) {
        if (row.type == type) return row;
    }
    // A value outside the enum is treated as ARENA, so its label reads "OLD VERSION".
    return kGameTypes[0];
}

}  // namespace

std::string_view GameTypeName(GameType type) { return RowOf(type).name; }

std::string_view GameTypeLabel(GameType type) { return RowOf(type).label; }

engine::Result<GameType> ParseGameType(std::string_view name) {
    for (const GameTypeRow& row : kGameTypes) {
        if (engine::EqualsIgnoreCase(row.name, name)) return row.type;
    }
    return engine::Error{"unknown game type \"" + std::string(name) + "\""};
}

}  // namespace zorbel
