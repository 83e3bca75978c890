#pragma once
// The two token counters of the key-value store and the once-only sources
// that pay into them. Unlock Tokens ("reward_tokens") open the special
// animals for good; Refresh Tokens ("shuffle_tokens") are only counted, since
// a re-roll of the roster costs nothing. Every source, spend and unlock goes
// through here, so a count can never be paid twice or spent below nothing; a
// damaged count below 0 reads as none.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbel {

inline constexpr std::string_view kUnlockTokensKey = "reward_tokens";
inline constexpr std::string_view kRefreshTokensKey = "shuffle_tokens";

int32_t UnlockTokensHeld();

// Pays one Unlock Token for the source whose flag is `source_flag` unless
// that flag is already 1; true when it paid now.
bool PayUnlockTokenOnce(std::string_view source_flag);

// Takes one Unlock Token; false, changing nothing, when none is held.
bool SpendUnlockToken();

// A tier reward's tokens, paid under its own flag.
void AddUnlockTokens(int32_t n);
void AddRefreshTokens(int32_t n);

// The Unlock Tokens held as the counters show them: red when there are none.
std::string UnlockTokenCountText();

// A special animal opened for good: its "unlocked_" key is exactly 1.
bool IsSpecialUnlocked(std::string_view animal_name);
void UnlockSpecial(std::string_view animal_name);

}  // namespace zorbel
