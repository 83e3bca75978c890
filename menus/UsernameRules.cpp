/*
 * Decides whether a typed username is acceptable and, if not, why. CheckUsername applies the cheap
 * rules first and stops at the first refusal; only a name that passes them is searched for blocked
 * words, list by list. The functions keep no state, and the caller supplies the lists.
 */
#include "menus/UsernameRules.h"

#include "engine/text/Text.h"
#include "engine/text/Utf16.h"
#include "engine/text/Utf8.h"

#include <array>
#include <utility>

namespace zorbel {
namespace {

// Keys are compared exactly, so "Spanish" with a capital finds nothing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLanguageLists{{
    {"french", "French_swear_"},
    {"indonesian", "Indonesian_swear_"},
    {"portuguese", "Portuguese_swear_"},
    {"italian", "Italian_swear_"},
    {"vietnamese", "Vietnamese_swear_"},
    {"spanish", "Spanish_swear_"},
    {"hindi", "Hindi_swear_"},
}};

// Covers 0x00 to 0x1F and 0x7F to 0x9F: a tab (0x09) is refused, a space (0x20) passes.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool HasControlCharacter(std::string_view name) {
    for (size_t at = 0; at < name.size();) {
        const engine::Utf8Char c = engine::DecodeUtf8(name, at);
        // Returning here on an invalid sequence also means the loop advances only by the length of
        // a valid character.
        if (c.code_point == engine::kInvalidUtf8 || IsControl(c.code_point)) return true;
        at += c.length;
    }
    return false;
}

}  // namespace

std::optional<size_t> UsernameLength(std::string_view name) { return engine::Utf16Length(engine::Trim(name)); }

std::optional<std::string_view> BlockedWordListFor(std::string_view lang) {
    for (const auto& [language, list] : kLanguageLists) {
        if (language == lang) return list;
    }
    return std::nullopt;
}

std::optional<std::string> FindBlockedWord(std::string_view name, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // An empty line would be found at position 0 of every name and block them all.
        if (engine::IsEmptyOrWhiteSpace(line)) continue;
        if (name.find(line) != std::string_view::npos) return line;
    }
    return std::nullopt;
}

UsernameCheck CheckUsername(std::string_view name, const std::vector<std::vector<std::string>>& lists) {
    UsernameCheck check;
    const std::optional<size_t> length = UsernameLength(name);
    // Without a length there is nothing to compare, so broken text is refused before the other
    // rules.
    if (!length) {
        check.refusal = username_refusal::invalid_characters;
        return check;
    }
    // Both limits are inclusive: 5 and 20 pass, 4 and 21 do not. Only the length ignores outer
    // white space; the later rules see the whole name, so a trailing line break is not counted but
    // still refused.
    if (*length < kUsernameMinLength) {
        check.refusal = username_refusal::too_short;
    } else if (*length > kUsernameMaxLength) {
        check.refusal = username_refusal::too_long;
    } else if (name.find('|') != std::string_view::npos) {
        check.refusal = username_refusal::separator;
    } else if (HasControlCharacter(name)) {
        check.refusal = username_refusal::invalid_characters;
    }
    if (check.refusal != username_refusal::none) return check;
    for (const auto& lines : lists) {
        if (std::optional<std::string> word = FindBlockedWord(name, lines)) check.blocked_by.push_back(std::move(*word));
    }
    if (!check.blocked_by.empty()) check.refusal = username_refusal::blocked_word;
    return check;
}

}  // namespace zorbel
