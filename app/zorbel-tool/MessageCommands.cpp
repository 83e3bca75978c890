// message decode HEX: prints a game channel message body as JSON, for players'
// support and for tests. "-" reads the hex from standard input, for bodies too
// long for a command line.
#include "app/zorbel-tool/StatsJson.h"
#include "app/zorbel-tool/ToolCommand.h"
#include "multiplayer/PacketCollection.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace zorbel::tool {
namespace {

// Hex digits, with white space allowed between byte pairs for pasted dumps.
std::optional<ByteArray> ParseHex(const std::string& text) {
    ByteArray bytes;
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return bytes;
}

std::string ToHex(const ByteArray& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

// Byte arrays print as an object, so they never read as a text.
nlohmann::ordered_json ValueToJson(const PacketValue& value) {
    return std::visit(
        [](const auto& held) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, ByteArray>) {
                return {{"byte_array_length", held.size()}, {"hex", ToHex(held)}};
            } else if constexpr (std::is_same_v<T, StringDict>) {
                nlohmann::ordered_json dict = nlohmann::ordered_json::object();
                for (const auto& [key, text] : held) AppendUniqueMember(dict, key, text);
                return dict;
            } else {
                return held;
            }
        },
        value);
}

int Decode(std::span<const std::string> args) {
    if (args.size() != 1) {
        std::fputs("usage: zorbel-tool message decode HEX|-\n", stderr);
        return 2;
    }
    std::string text = args[0];
    if (text == "-") text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    auto bytes = ParseHex(text);
    if (!bytes) {
        std::fputs("zorbel-tool: message decode: not an even run of hex digits\n", stderr);
        return 2;
    }
    PacketCollection body;
    engine::Status status = body.ConstructFromIncoming(*bytes);
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : body.collection) AppendUniqueMember(json, key, ValueToJson(value));
    // On failure the entries before the broken one are still worth seeing.
    std::printf("%s\n", json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    if (!status) {
        std::fprintf(stderr, "zorbel-tool: message decode: %s\n", status.error().message.c_str());
        return 1;
    }
    return 0;
}

const RegisterCommand decode_command({"message", "decode", "HEX|-", Decode});

}  // namespace
}  // namespace zorbel::tool
