#pragma once
// The two grammars of the shipped achievement lists, as plain rules.
//
// An achievement list ("Achieves/achievements_<tier>.txt"): "[key]" opens an
// achievement, "description: ..." and "variable: ..." fill the open one;
// blank lines and lines that begin with "=" are skipped.
// An animal-stars list ("Achieves/achievements_<tier>_animals.txt"): one
// "animal=stars" a line, asking for a creature of that many stars made with
// that animal as either parent.
//
// A line that fits neither is reported with its number and skipped: a bad
// line in a shipped file must not cost the player the rest of the list.
#include <cstdint>
#include <string>
#include <vector>

namespace zorbel {

struct ListedAchievement {
    std::string key;
    std::string description;
    std::string variable;
    bool is_animal_stars_achievement = false;
    std::string animal_stars_animal;
    int32_t animal_stars_max = -1;
};

struct AchievementListParse {
    std::vector<ListedAchievement> achievements;
    std::vector<std::string> problems;  // one per skipped line, naming it
};

inline constexpr const char* animal_stars_key_prefix = "got_highest_stars_";

AchievementListParse ParseAchievementList(const std::vector<std::string>& lines);
AchievementListParse ParseAnimalStarsList(const std::vector<std::string>& lines);

}  // namespace zorbel
