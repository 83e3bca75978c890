/*
 * Reduces the locale settings of the environment to a bare lowercase language code, falling back
 * to "en".
 */
#include "engine/core/Device.h"

#include <cstdlib>

namespace engine {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "fr_FR.UTF-8@euro" is "fr"; "C" and "POSIX" are the untranslated locale.
std::string LanguageOfLocale(std::string_view locale) {
    // The colon ends the first entry of a list, so "fr:de" gives "fr". With no separator the whole
    // text is the code.
    const size_t end = locale.find_first_of("_.@-:");
    const std::string_view code = locale.substr(0, end);
    if (code == "C" || code == "POSIX") return "en";
    if (code.size() < 2 || code.size() > 3) return "en";
    std::string lower;
    for (char c : code) {
        if (!IsAsciiLetter(c)) return "en";
        // Setting bit 0x20 lowercases an ASCII letter ('F' 0x46 becomes 'f' 0x66); it holds only
        // for letters, hence the check before it.
        lower.push_back(static_cast<char>(c | 0x20));
    }
    return lower;
}

}  // namespace

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& get) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = get(variable);
        // The first non-empty variable decides alone: LC_ALL=C gives "en" even if LANG is "fr_FR".
        if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
    }
    return "en";
}

std::string LanguageFromEnvironment() {
    return LanguageFromEnvironment([](const char* variable) { return std::getenv(variable); });
}

}  // namespace engine
