#pragma once
// The items of the achievements screen's list: an achievement, the header of
// a tier, and a blank cell after each tier.
#include "engine/core/KindTable.h"
#include "menus/AchievementLists.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel {

class AchievementEntry {
public:
    virtual ~AchievementEntry() = default;
};

class Achievement final : public AchievementEntry {
public:
    // A new tier goes last, with its row in `kAchievementTiers`.
    enum class difficulty_tier : int32_t { easy = 0, medium = 1, hard = 2, extreme = 3 };

    Achievement(const ListedAchievement& listed, difficulty_tier tier)
        : key(listed.key),
          description(listed.description),
          variable(listed.variable),
          difficulty(tier),
          is_animal_stars_achievement(listed.is_animal_stars_achievement),
          animal_stars_animal(listed.animal_stars_animal),
          animal_stars_max(listed.animal_stars_max) {}

    std::string key;
    std::string description;
    std::string variable;
    difficulty_tier difficulty = difficulty_tier::easy;
    bool is_animal_stars_achievement = false;
    std::string animal_stars_animal;
    int32_t animal_stars_max = -1;
    // Unlocked in this run of the game: its cell shows "NEW!" until seen. Memory only.
    bool show_sparkler = false;
    bool viewed = false;

    // The key under which the unlock is stored.
    std::string StoredKey() const { return "achieve_unlocked_" + key; }
    bool IsUnlocked() const;
    // The text shown for it, in the player's language.
    std::string GetTranslatedDescription() const;
};

class AchievementSpacer final : public AchievementEntry {
public:
    AchievementSpacer(std::string title_, Achievement::difficulty_tier tier) : title(std::move(title_)), difficulty(tier) {}

    std::string title;  // "~" marks a line break
    Achievement::difficulty_tier difficulty;
};

class AchievementEmptySpace final : public AchievementEntry {};

// What completing a tier pays, and how the popup and the tier's header say it.
struct TierReward {
    std::string_view flag;          // stored 1 once it is paid
    int32_t amount;
    bool unlock_token;              // Unlock Tokens, else Refresh Tokens
    std::string_view header;        // the popup's header (rewards table)
    std::string_view unlocked_all;  // its first line, "TOTAL" the tier's count (rewards table)
    std::string_view received;      // its second line (rewards table)
    std::string_view offer;         // the tier header's reward line (achievements table)
};

// All that differs between the tiers but the screen's colours and icons,
// which the scene sets on `AchievementsControl`.
struct AchievementTier {
    Achievement::difficulty_tier tier;
    std::string_view name;              // in the key of its unlock count
    std::string_view title;             // its header in the list (achievements table); "~" breaks the line
    std::string_view list_file;
    std::string_view animal_list_file;  // "" for none
    std::optional<TierReward> reward;
};

inline constexpr std::array<AchievementTier, 4> kAchievementTiers = {{
    {Achievement::difficulty_tier::easy, "easy", "Easy~Achievements", "achievements_easy", "",
     TierReward{"got_easy_achieves_token", 2, false, "REFRESH TOKENS",
                "You have unlocked all TOTAL Easy Achievements! Congrats!", "You have received 2 Refresh Tokens!",
                "Receive: 2 Refresh Tokens"}},
    {Achievement::difficulty_tier::medium, "medium", "Medium~Achievements", "achievements_medium",
     "achievements_medium_animals",
     TierReward{"got_medium_achieves_token", 4, false, "REFRESH TOKENS",
                "You have unlocked all TOTAL Medium Achievements! Congrats!", "You have received 4 Refresh Tokens!",
                "Receive: 4 Refresh Tokens"}},
    {Achievement::difficulty_tier::hard, "hard", "Hard~Achievements", "achievements_hard", "achievements_hard_animals",
     TierReward{"got_hard_achieves_token", 1, true, "UNLOCK TOKEN",
                "You have unlocked all TOTAL Hard Achievements! Congrats!", "You have received 1 Unlock Token!",
                "Receive: 1 Unlock Token"}},
    {Achievement::difficulty_tier::extreme, "extreme", "Extreme~Achievements", "achievements_extreme",
     "achievements_extreme_animals", std::nullopt},
}};

static_assert(engine::HoldsARowPerValue(kAchievementTiers, &AchievementTier::tier, Achievement::difficulty_tier::extreme),
              "kAchievementTiers holds one row per difficulty_tier, in the enum's order");

constexpr const AchievementTier& TierOf(Achievement::difficulty_tier tier) {
    return kAchievementTiers[static_cast<size_t>(tier)];
}

// The stored count of the tier's unlocks ("achieves_n_easy").
inline std::string UnlockCountKey(const AchievementTier& tier) { return "achieves_n_" + std::string(tier.name); }

}  // namespace zorbel
