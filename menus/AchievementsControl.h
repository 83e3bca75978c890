#pragma once
// The achievements: milestones of combining, listed in shipped text files by
// tier, unlocked by the evaluation after each new creation, announced by a
// notification over the result, listed on their own screen, and paid out
// with tokens when a whole tier is unlocked.
#include "engine/graphics/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/AchievementEntry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
}

namespace zorbel {

class ScrollRegion;

class AchievementsControl : public engine::Component {
    ENGINE_COMPONENT(AchievementsControl, engine::Component)

public:
    static inline thread_local engine::Ref<AchievementsControl> Instance;

    using difficulty_tier = Achievement::difficulty_tier;
    static constexpr const char* center_window = "Achievements - Center";

    // What a creation brings to the evaluation: its stars, its two parents
    // in pick order, and the grade points of the eight stats in the order of
    // `graded_stats`.
    static constexpr std::array<const char*, 8> graded_stats = {"Strength", "Speed",       "Intelligence", "Utility",
                                                               "Value",    "Convenience", "Beauty",       "Mystical"};
    struct Creation {
        int32_t stars = 0;
        std::string dad;
        std::string mom;
        std::array<int32_t, 8> grade_points{};
    };

    struct creature_entry {
        std::string animal_a;
        std::string animal_b;
    };

    // Set in the scene: the notification (the object of its animation), the
    // tier colours and icons, and the cells' backgrounds.
    engine::Ref<engine::Animation> achievement_nib_anm;
    engine::Color col_spacer_text_easy{0.3f, 0.85f, 0.4f, 1};
    engine::Color col_spacer_text_medium{0.25f, 0.6f, 1, 1};
    engine::Color col_spacer_text_hard{1, 0.55f, 0.15f, 1};
    engine::Color col_spacer_text_extreme{0.85f, 0.25f, 0.9f, 1};
    std::shared_ptr<const engine::Sprite> spr_unlocked_easy, spr_unlocked_medium, spr_unlocked_hard, spr_unlocked_extreme;
    std::shared_ptr<const engine::Sprite> spr_locked_easy, spr_locked_medium, spr_locked_hard, spr_locked_extreme;
    std::shared_ptr<const engine::Sprite> achieve_bg_locked;
    std::shared_ptr<const engine::Sprite> achieve_bg_unlocked;
    engine::Ref<engine::Image> achievevement_nib_bg;
    engine::Ref<engine::Text> text_achievement_nib;

    // The display list, built once at start-up and never changed afterwards,
    // so pointers into it stay valid.
    std::vector<std::unique_ptr<AchievementEntry>> achievements;
    engine::Ref<ScrollRegion> scroll_region;
    std::vector<Achievement*> achievements_unlocked_this_round;
    int32_t n_easy_achievements = 0;
    int32_t n_medium_achievements = 0;
    int32_t n_hard_achievements = 0;
    int32_t n_extreme_achievements = 0;
    bool achievements_header_clicked = false;

    void Init();
    void LoadAllAchievements();
    void CreateAchievementSpacer(const std::string& title, difficulty_tier tier);
    void LoadAchievementFile(const std::string& file_name, int32_t& counter, difficulty_tier tier);
    void LoadAchievementAnimalFile(const std::string& file_name, int32_t& counter, difficulty_tier tier);
    void AddAchievementEmptysSpace();

    // Evaluates the creation on show (the hub's current creature), combined from `dad` and `mom`.
    void CheckAchievements(const std::string& dad, const std::string& mom);
    void Evaluate(const Creation& creation);
    void TryUnlockAchievement(const std::string& key);
    void TryAddToListOfNStarCreatures(const std::string& list_prefix, const std::string& counter,
                                      const std::string& add_animal_a, const std::string& add_animal_b);
    void ShowAchievementNotification(const std::string& text);
    engine::Routine DelayedSetNibBG();
    void PressAchievementsHeader();

    // Pays the tier's reward once every achievement it lists is unlocked.
    // Callers check first that the tier's flag is not set yet.
    void CheckEasyAchievementsComplete(bool show_popup);
    void CheckMediumAchievementsComplete(bool show_popup);
    void CheckHardAchievementsComplete(bool show_popup);
    void UnlockAllAchievementsByDifficulty(difficulty_tier tier);

    // A tier's achievements as loaded, and those of them unlocked now.
    int32_t LoadedCount(difficulty_tier tier) const;
    int32_t UnlockedCount(difficulty_tier tier) const;
    // Every listed achievement unlocked; never for a tier that lists none.
    bool TierComplete(difficulty_tier tier) const;
    // The share unlocked, from 0 to 1 (0 for a tier that lists none).
    float TierProgress(difficulty_tier tier) const;
    engine::Color TierColor(difficulty_tier tier) const;
    std::shared_ptr<const engine::Sprite> UnlockedIcon(difficulty_tier tier) const;
    std::shared_ptr<const engine::Sprite> LockedIcon(difficulty_tier tier) const;

    // --- The screen (AchievementsControl_Screen.cpp).
    void DelayedGotoAchievementsScreen(float delay);
    engine::Routine GotoAchievementsScreen(float delay);
    void ExitAchievementsScreen();

    static void Reflect(engine::TypeBuilder<AchievementsControl>& type);

private:
    void AddListed(const AchievementListParse& parse, const std::string& file_name, int32_t& counter,
                   difficulty_tier tier);
    void CheckTierComplete(difficulty_tier tier, bool show_popup);
    Achievement* Find(const std::string& key);
};

}  // namespace zorbel
