#pragma once
// What a username must be before the device stores it: no server is asked,
// so these rules are all there is between a typed name and the name other
// players see in the arena and the lobby. Plain functions over text; the
// username screen (MenuController_Username.cpp) reads the shipped lists and
// shows the refusals.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

enum class username_refusal {
    none,
    too_short,
    too_long,
    // "|" separates the fields of the lobby's texts.
    separator,
    // Control characters, and bytes that are no text at all.
    invalid_characters,
    blocked_word,
};

constexpr int32_t kUsernameMinLength = 5;
constexpr int32_t kUsernameMaxLength = 20;
constexpr std::string_view kEnglishBlockedWords = "English_swear_";

// The name's length as the rules count it: UTF-16 code units once the
// surrounding white space is trimmed (a character outside the basic plane
// counts two); nullopt for text that is not UTF-8.
std::optional<size_t> UsernameLength(std::string_view name);

// The blocked-word list of a stored "lang" ("Spanish_swear_"), checked
// besides the English one; nullopt for English, empty and unknown values.
std::optional<std::string_view> BlockedWordListFor(std::string_view lang);

// The first line of a list that occurs in the name, exactly and with its
// case; lines that are empty or only white space block nothing.
std::optional<std::string> FindBlockedWord(std::string_view name, const std::vector<std::string>& lines);

struct UsernameCheck {
    username_refusal refusal = username_refusal::none;
    // Per list, the line that blocked the name (for the developer's log).
    std::vector<std::string> blocked_by;
};

// The rules in their order: length, the separator, control characters, then
// every list (each is searched, so each match is reported).
UsernameCheck CheckUsername(std::string_view name, const std::vector<std::vector<std::string>>& lists);

}  // namespace zorbel
