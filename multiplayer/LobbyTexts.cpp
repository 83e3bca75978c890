/*
 * Builds and parses the short texts by which devices on a local network find and join each other,
 * and picks the address a device announces. On the way out a text is joined from its fields and
 * LobbyDatagram turns it into bytes. On the way in LobbyTextOf checks the raw bytes, SplitFields
 * cuts the text, and the parser for that kind of traffic checks the fields. A parser's result has
 * three states: an error, an empty optional for traffic that is not its concern, or a value. No
 * state is kept between calls.
 */
#include "multiplayer/LobbyTexts.h"

#include "engine/text/Utf8.h"

#include <algorithm>

namespace zorbel {
namespace {

// Peers compare these words byte for byte, so changing one cuts this device off from those that
// still use the old word.
constexpr std::string_view kFind = "ZorbelFind";
constexpr std::string_view kPlay = "ZorbelPlay";
constexpr std::string_view kJoin = "Join";
constexpr std::string_view kGoodbye = "Goodbye";

// Empty fields are kept: "a||b" gives three. An empty text gives one empty field, so fields[0]
// exists even for a datagram of just the 0 byte. The fields are views into the datagram, which
// must outlive them.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// The text after the 0 byte, when the datagram is a lobby text at all.
engine::Result<std::optional<std::string_view>> LobbyTextOf(std::span<const uint8_t> datagram) {
    if (datagram.empty() || datagram[0] != 0) return std::optional<std::string_view>();
    // The 0 byte does not count: a datagram of 257 bytes passes and one of 258 is refused.
    if (datagram.size() - 1 > kMaxLobbyTextBytes)
        return engine::Error{"lobby text of " + std::to_string(datagram.size() - 1) + " bytes, more than " +
                             std::to_string(kMaxLobbyTextBytes)};
    std::string_view text(reinterpret_cast<const char*>(datagram.data() + 1), datagram.size() - 1);
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7E. Error messages may quote the text later because it has passed this test.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
        return engine::Error{"lobby text with a byte outside printable ASCII"};
    return std::optional<std::string_view>(text);
}

// Checks length only, 1 to 64 bytes; LobbyTextOf has already checked the characters.
engine::Status CheckName(std::string_view name) {
    if (name.empty()) return engine::Error{"lobby text without a name"};
    if (name.size() > kMaxPeerNameBytes) return engine::Error{"lobby text with a name over " + std::to_string(kMaxPeerNameBytes) + " bytes"};
    return {};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Names outside ASCII pass, since LobbyDatagram replaces those characters.
bool UsernameFitsLobby(std::string_view username) { return username.find('|') == std::string_view::npos; }

// The name goes in unescaped, so it must have passed UsernameFitsLobby: "a|b" would make five
// fields, which the receiver refuses.
std::string PresenceText(std::string_view username, JoinablePlayer::GameType type, uint32_t own_address) {
    return std::string(kFind) + "|" + std::string(username) + "|" + std::string(GameTypeName(type)) + "|" +
           engine::Ipv4Endpoint::AddressToString(own_address);
}

std::string GoodbyeText(std::string_view username) {
    return std::string(kFind) + "|" + std::string(username) + "|" + std::string(kGoodbye);
}

std::string JoinRequestText(std::string_view username, uint32_t own_address) {
    return std::string(kPlay) + "|" + std::string(kJoin) + "|" + std::string(username) + "|" +
           engine::Ipv4Endpoint::AddressToString(own_address);
}

// Replaces per character, not per byte: "é" is two bytes in UTF-8 but becomes one "?". Presence
// and goodbye go through the same replacement, so their names still match at the receiver.
std::vector<uint8_t> LobbyDatagram(std::string_view text) {
    std::vector<uint8_t> datagram{0};
    for (size_t at = 0; at < text.size();) {
        const engine::Utf8Char character = engine::DecodeUtf8(text, at);
        datagram.push_back(character.code_point < 0x80 ? static_cast<uint8_t>(character.code_point)
                                                       : static_cast<uint8_t>('?'));
        at += character.length;
    }
    return datagram;
}

engine::Result<std::optional<LobbyBroadcast>> ParseLobbyBroadcast(std::span<const uint8_t> datagram) {
    ZORBEL_TRY_ASSIGN(auto text, LobbyTextOf(datagram));
    if (!text.has_value()) return std::optional<LobbyBroadcast>();
    const std::vector<std::string_view> fields = SplitFields(*text);
    if (fields[0] != kFind) return std::optional<LobbyBroadcast>();
    // The field count is part of the test, so a player named "Goodbye" is still read as a
    // presence: that text has four fields, with the word in the second.
    if (fields.size() == 3 && fields[2] == kGoodbye) {
        ZORBEL_TRY(CheckName(fields[1]));
        return std::optional<LobbyBroadcast>(GoodbyeBroadcast{std::string(fields[1])});
    }
    if (fields.size() != 4) return engine::Error{"presence text with " + std::to_string(fields.size()) + " fields: " + Quoted(*text)};
    ZORBEL_TRY(CheckName(fields[1]));
    ZORBEL_TRY_ASSIGN(auto type, ParseGameType(fields[2]));
    ZORBEL_TRY_ASSIGN(auto address, engine::Ipv4Endpoint::ParseAddress(fields[3]));
    return std::optional<LobbyBroadcast>(PresenceBroadcast{std::string(fields[1]), type, address});
}

// Stricter than the broadcast parser: a lobby text with another first word is an error here, not
// an empty result. The address returned is only the announced one; the listener compares it with
// the sender's.
engine::Result<std::optional<JoinRequest>> ParseJoinRequest(std::span<const uint8_t> datagram) {
    ZORBEL_TRY_ASSIGN(auto text, LobbyTextOf(datagram));
    if (!text.has_value()) return std::optional<JoinRequest>();
    const std::vector<std::string_view> fields = SplitFields(*text);
    // The count is tested first, so the fields read after it exist.
    if (fields.size() != 4 || fields[0] != kPlay || fields[1] != kJoin)
        return engine::Error{"not a join request: " + Quoted(*text)};
    ZORBEL_TRY(CheckName(fields[2]));
    ZORBEL_TRY_ASSIGN(auto address, engine::Ipv4Endpoint::ParseAddress(fields[3]));
    return std::optional<JoinRequest>(JoinRequest{std::string(fields[2]), address});
}

bool IsPrivateIP(std::string_view ip) {
    if (ip.starts_with("10.") || ip.starts_with("192.168.")) return true;
    for (int second = 16; second <= 31; ++second) {
        if (ip.starts_with("172." + std::to_string(second) + ".")) return true;
    }
    return false;
}

engine::Result<uint32_t> ChooseOwnAddress(const std::vector<engine::NetworkInterface>& interfaces,
                                          engine::PlatformKind platform) {
    std::string_view wifi;
    if (platform == engine::PlatformKind::Android) wifi = "wlan";
    if (platform == engine::PlatformKind::IPhone) wifi = "en";
    // The Wi-Fi interfaces first where the platform names them, then any.
    for (const bool wifi_only : {true, false}) {
        if (wifi_only && wifi.empty()) continue;
        for (const engine::NetworkInterface& candidate : interfaces) {
            if (!candidate.up || (wifi_only && candidate.name.find(wifi) == std::string::npos)) continue;
            for (uint32_t address : candidate.ipv4_addresses) {
                if (IsPrivateIP(engine::Ipv4Endpoint::AddressToString(address))) return address;
            }
        }
    }
    return engine::Error{"Local IP Address Not Found!"};
}

}  // namespace zorbel
