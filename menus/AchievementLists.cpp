/*
 * Turns the lines of a shipped list into achievement records, in the order of the file, along with
 * a message for each line it refuses. Both parsers make a single pass and carry on after a bad
 * line. The tier list builds a record over several lines, so it holds one open until the next key
 * or the end of the input; the animal list completes a record on each good line.
 */
#include "menus/AchievementLists.h"

#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <string_view>

namespace zorbel {
namespace {

// Copies the stretches between matches and resumes the search after each one, so text that only
// joins up through a removal is not searched again. `what` must not be empty: an empty match would
// never move the search forward.
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string result;
    size_t at = 0;
    for (size_t found = text.find(what); found != std::string_view::npos; found = text.find(what, at)) {
        result.append(text.substr(at, found - at));
        at = found + what.size();
    }
    result.append(text.substr(at));
    return result;
}

std::string Problem(size_t index, std::string_view why, std::string_view line) {
    return "line " + std::to_string(index + 1) + " " + std::string(why) + ": \"" + std::string(line) + "\"";
}

}  // namespace

AchievementListParse ParseAchievementList(const std::vector<std::string>& lines) {
    AchievementListParse parse;
    bool open = false;
    ListedAchievement current;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The blank test must come first, since front() needs a line that is not empty.
        if (engine::IsEmptyOrWhiteSpace(line) || line.front() == '=') continue;
        // Only a bracket in the first column opens an achievement; " [key]" with a leading space
        // is reported as a problem.
        if (line.front() == '[') {
            if (open) parse.achievements.push_back(std::move(current));
            // Starts from a fresh record, so that an achievement without a description or variable
            // takes none from the one before.
            current = {};
            // Brackets go wherever they stand, then the outer spaces: "[ first_win ]" gives
            // "first_win".
            current.key = std::string(engine::Trim(RemoveAll(RemoveAll(line, "["), "]")));
            open = true;
        } else if (line.find("description:") != std::string::npos) {
            if (!open) {
                parse.problems.push_back(Problem(i, "describes no achievement", line));
                continue;
            }
            // A second description under the same key replaces the first.
            current.description = std::string(engine::Trim(RemoveAll(line, "description: ")));
        } else if (line.find("variable:") != std::string::npos) {
            if (!open) {
                parse.problems.push_back(Problem(i, "belongs to no achievement", line));
                continue;
            }
            current.variable = RemoveAll(line, "variable: ");
        } else {
            parse.problems.push_back(Problem(i, "is not a key, description or variable", line));
        }
    }
    // No further key line follows the last achievement, so it is closed here.
    if (open) parse.achievements.push_back(std::move(current));
    return parse;
}

AchievementListParse ParseAnimalStarsList(const std::vector<std::string>& lines) {
    AchievementListParse parse;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (engine::IsEmptyOrWhiteSpace(line)) continue;
        // Splits at the first "=": "lion=3" gives the animal "lion", the key
        // "got_highest_stars_lion" and 3 stars.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            parse.problems.push_back(Problem(i, "has no \"=\"", line));
            continue;
        }
        const std::optional<int32_t> stars = engine::ParseInt32(std::string_view(line).substr(equals + 1));
        if (!stars) {
            parse.problems.push_back(Problem(i, "does not give a whole number of stars", line));
            continue;
        }
        ListedAchievement achievement;
        achievement.animal_stars_animal = line.substr(0, equals);
        achievement.key = animal_stars_key_prefix + achievement.animal_stars_animal;
        achievement.description = "N/A";
        achievement.is_animal_stars_achievement = true;
        achievement.animal_stars_max = *stars;
        parse.achievements.push_back(std::move(achievement));
    }
    return parse;
}

}  // namespace zorbel
