#pragma once
// The stats text the content host serves for a creature: "[Key]" header lines,
// each followed by its value lines. Both texts of a creature (the shared one and
// the translated one) merge into the same map.
#include "battle/rules/CreatureStats.h"

#include <array>
#include <string_view>

namespace zorbel {

// Stripped from the start of every line: editors and translation tools leave
// byte-order marks, zero-width marks and indentation there.
inline constexpr std::array<char32_t, 8> LeadingJunk = {
    U'\uFEFF', U'\u200B', U'\u200C', U'\u200D', U'\u200E', U'\u200F', U' ', U'\t',
};

// Merges the sections of `text` (UTF-8) into `injectInto`. A key the map holds
// already gets the new value appended after an LF, in its old place; keys the
// text does not name are left alone. Lines before the first header, blank lines
// and sections whose key is empty or made only of spaces and tabs (what a
// creature record would write as the empty text) are dropped. Any text is
// accepted.
void ParseAndInjectStatsString(CreatureStats& injectInto, std::string_view text);

}  // namespace zorbel
