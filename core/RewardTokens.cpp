/*
 * Keeps token counts and unlock flags as integers in the preferences. Counts are read through
 * CountOf, which passes the stored value through CountAsStored, and additions go through
 * CountPlus; nothing is cached, so each call sees the current store.
 */
#include "core/RewardTokens.h"

#include "core/LiveAnimal.h"
#include "core/StoredCount.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"

namespace zorbel {
namespace {

std::string UnlockedKey(std::string_view animal_name) { return "unlocked_" + std::string(animal_name); }

int32_t CountOf(std::string_view key) { return CountAsStored(engine::Prefs().GetInt(key, 0)); }

void AddToCount(std::string_view key, int32_t n) { engine::Prefs().SetInt(key, CountPlus(CountOf(key), n)); }

}  // namespace

int32_t UnlockTokensHeld() { return CountOf(kUnlockTokensKey); }

bool PayUnlockTokenOnce(std::string_view source_flag) {
    auto& prefs = engine::Prefs();
    if (prefs.GetInt(source_flag, 0) == 1) return false;
    // The flag is set before the token is added: a stop between the two loses one token rather
    // than paying it twice.
    prefs.SetInt(source_flag, 1);
    AddUnlockTokens(1);
    return true;
}

bool SpendUnlockToken() {
    const int32_t held = UnlockTokensHeld();
    if (held <= 0) return false;
    engine::Prefs().SetInt(kUnlockTokensKey, held - 1);
    return true;
}

std::string UnlockTokenCountText() {
    const int32_t held = UnlockTokensHeld();
    const std::string count = std::to_string(held);
    return held <= 0 ? "<color=#ff0000>" + count + "</color>" : count;
}

void AddUnlockTokens(int32_t n) { AddToCount(kUnlockTokensKey, n); }

void AddRefreshTokens(int32_t n) { AddToCount(kRefreshTokensKey, n); }

bool IsSpecialUnlocked(std::string_view animal_name) {
    // The name is checked as well as the key, so a stored flag for an ordinary animal unlocks
    // nothing.
    return IsSpecialAnimal(animal_name) && engine::Prefs().GetInt(UnlockedKey(animal_name), 0) == 1;
}

void UnlockSpecial(std::string_view animal_name) { engine::Prefs().SetInt(UnlockedKey(animal_name), 1); }

}  // namespace zorbel
