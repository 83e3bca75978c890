#pragma once
// The texts of the creature info panel: one rich text per section, in the
// panel's fixed order, from the creature's stats; and the grade points the
// achievements count. Plain code; the hub lays the sections out
// (MainController_InfoBar.cpp). Values come from the content host and from
// trade peers, so every value is escaped before it joins the markup.
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbel {

// A stats value "HEAD (explanation)": the head is the text before the first
// "(" less its last character (the space before it), the explanation the
// rest with every "(" and ")" removed. A value that starts with "(" has an
// empty head.
struct ParenthesisSplit {
    bool has_parenthesis = false;
    std::string head;
    std::string explanation;
};
ParenthesisSplit SplitAtParenthesis(std::string_view value);

// The section texts; hex colours are six upper-case digits without "#".
std::string FormatGrade(std::string_view value, std::string_view hexA, std::string_view hexSub);
std::string FormatParenthesis(std::string_view value, std::string_view color_code, std::string_view hexSub);
std::string FormatSpecialAbility(std::string_view value, std::string_view hexA, std::string_view hexSub);
// The facts with the creature's name, up to the next space, comma or full
// stop, in bold ("Blorp's fur" bolds "Blorp's").
std::string FormatFacts(std::string_view facts, std::string_view name);

// The points of a grade value "GRADE (explanation)": S, A++, A+ 13, A 12,
// A- 11 ... E 1; any other grade, a value without "(" or "???" 0.
int32_t GradePoints(std::string_view value);

// A creature is inanimate when its stats grade Utility, Value and Convenience.
bool IsInanimate(const CreatureStats& stats);

struct InfoPanelInput {
    const CreatureStats* stats = nullptr;
    std::string hexA;    // the creature's accent colour
    std::string hexSub;  // the explanations' colour
    // The panel of a saved-creature grid (the saved view, the fighter pick, the trade).
    bool saved_grid = false;
    std::function<std::string(const std::string&)> translate;        // the general table
    std::function<std::string(const std::string&)> translate_shiny;  // the shiny table
    // "1 in N" of a shiny kind at a star count.
    std::function<std::string(const std::string& shiny, int32_t stars)> odds;
    // The battle bonus of a shiny kind, in percent.
    std::function<int32_t(const std::string& shiny)> shiny_percent;
};

using InfoSection = std::pair<std::string, std::string>;  // section key, rich text

// The sections in their order: "Shiny" (a shiny creature only), "Facts",
// "Special Ability", "Location", then "Average Lifespan", "Temperament",
// "Preferred Food" or, inanimate, "Commonly used for"; the grades
// ("Strength", "Speed", "Intelligence" or "Utility", "Value", "Convenience"),
// "Beauty", "Mystical", and "Date Saved" on a saved grid. Fails when "Stars"
// is not a whole number.
engine::Result<std::vector<InfoSection>> BuildInfoBarSections(const InfoPanelInput& input);

// The icon beside a section.
enum class InfoIcon {
    none,
    level_bar,
    special_ability,
    location,
    lifespan,
    temperament,
    preferred_food,
    strength,
    speed,
    intelligence,
    beauty,
    mystical,
};
// The icon of a section key; "Shiny" and "Facts" give `level_bar`, which the
// panel shows only where InfoBarShowsLevelBar says.
InfoIcon InfoBarIconFor(std::string_view section_key);
// Whether the level bar goes with the first section: outside the result
// screen, unless the creature is level 1 and the list is not sorted by level.
bool InfoBarShowsLevelBar(bool on_result_screen, int32_t level, std::string_view sort_by);

}  // namespace zorbel
