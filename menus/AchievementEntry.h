#pragma once
// The items of the achievements screen's list: an achievement, the header of
// a tier, and a blank cell after each tier.
#include "menus/AchievementLists.h"

#include <cstdint>
#include <string>

namespace zorbel {

class AchievementEntry {
public:
    virtual ~AchievementEntry() = default;
};

class Achievement final : public AchievementEntry {
public:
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

}  // namespace zorbel
