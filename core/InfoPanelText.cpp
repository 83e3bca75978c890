/*
 * Builds the rich-text sections of a creature's info panel from its stats, and answers related
 * questions about grades, icons and the level bar. Many values have the form "head (explanation)";
 * SplitAtParenthesis takes them apart, and the formatters and GradePoints work on its two halves.
 * Stat text is escaped piece by piece before the panel's own tags go around it, so new formatting
 * must keep that order.
 */
#include "core/InfoPanelText.h"

#include "battle/rules/ShinyKind.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/ui/RichText.h"

#include <array>

namespace zorbel {
namespace {

std::string Escaped(std::string_view text) { return engine::EscapeRichText(text); }

// The text without its last character (a whole UTF-8 sequence).
std::string_view WithoutLastCharacter(std::string_view text) {
    // An empty text must return here, since size() - 1 would wrap around.
    if (text.empty()) return text;
    // UTF-8 continuation bytes have the top bits 10; stepping back over them keeps a multi-byte
    // character from being cut in half.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

// The character before the first parenthesis is taken as a separator and dropped, whatever it is:
// "B+ (quite fast)" gives the head "B+" and the explanation "quite fast". Later parentheses are
// removed too, while text behind them is kept.
ParenthesisSplit SplitAtParenthesis(std::string_view value) {
    ParenthesisSplit split;
    const size_t open = value.find('(');
    if (open == std::string_view::npos) {
        split.head = value;
        return split;
    }
    split.has_parenthesis = true;
    split.head = WithoutLastCharacter(value.substr(0, open));
    for (char c : value.substr(open)) {
        if (c != '(' && c != ')') split.explanation += c;
    }
    return split;
}

std::string FormatGrade(std::string_view value, std::string_view hexA, std::string_view hexSub) {
    const ParenthesisSplit split = SplitAtParenthesis(value);
    if (!split.has_parenthesis) return Escaped(value);
    return "<size=75><b><color=#" + std::string(hexA) + ">" + Escaped(split.head) + "</color></b></size>\n<color=#" +
           std::string(hexSub) + ">" + Escaped(split.explanation) + "</color>";
}

// color_code goes into the tag as it is, so it must bring its own #, while hexSub must come
// without one.
std::string FormatParenthesis(std::string_view value, std::string_view color_code, std::string_view hexSub) {
    const ParenthesisSplit split = SplitAtParenthesis(value);
    if (!split.has_parenthesis) return Escaped(value);
    return "<b><color=" + std::string(color_code) + ">" + Escaped(split.head) + "</color></b>\n<color=#" +
           std::string(hexSub) + ">" + Escaped(split.explanation) + "</color>";
}

std::string FormatSpecialAbility(std::string_view value, std::string_view hexA, std::string_view hexSub) {
    const ParenthesisSplit split = SplitAtParenthesis(value);
    if (!split.has_parenthesis) return Escaped(value);
    return "<b><color=#" + std::string(hexA) + ">" + Escaped(split.head) + "</color></b>\n<i><color=#" +
           std::string(hexSub) + ">" + Escaped(split.explanation) + "</color></i>";
}

std::string FormatFacts(std::string_view facts, std::string_view name) {
    // An empty name would be found at position 0 and make the first word bold.
    const size_t start = name.empty() ? std::string_view::npos : facts.find(name);
    if (start == std::string_view::npos) return Escaped(facts);
    // Bold runs to the end of the word, so the name "Cat" in "Cats are quick." marks "Cats". When
    // no space, comma or full stop follows, the facts stay plain.
    const size_t end = facts.find_first_of(" ,.", start + name.size());
    if (end == std::string_view::npos) return Escaped(facts);
    // The pieces are cut first and escaped afterwards, because escaping can shift the positions
    // found above.
    return Escaped(facts.substr(0, start)) + "<b>" + Escaped(facts.substr(start, end - start)) + "</b>" +
           Escaped(facts.substr(end));
}

// Scores the head by exact match: "B+ (fast)" gives 10. A bare "B+" without a parenthesis gives 0,
// as does a grade that is not in the table.
int32_t GradePoints(std::string_view value) {
    const ParenthesisSplit split = SplitAtParenthesis(value);
    if (!split.has_parenthesis) return 0;
    static constexpr std::array<std::pair<std::string_view, int32_t>, 15> kGrades = {{
        {"S", 13}, {"A++", 13}, {"A+", 13}, {"A", 12}, {"A-", 11}, {"B+", 10}, {"B", 9}, {"B-", 8},
        {"C+", 7}, {"C", 6}, {"C-", 5}, {"D+", 4}, {"D", 3}, {"D-", 2}, {"E", 1},
    }};
    for (const auto& [grade, points] : kGrades) {
        if (split.head == grade) return points;
    }
    return 0;
}

// The presence of the three keys decides, not their values; if one is missing, the creature gets
// the sections of a living one.
bool IsInanimate(const CreatureStats& stats) {
    return stats.Contains("Utility") && stats.Contains("Value") && stats.Contains("Convenience");
}

namespace {

std::string ShinyName(const std::string& shiny, const InfoPanelInput& input) {
    const ShinyKind& kind = ShinyKindOf(shiny);
    return kind.name.empty() ? std::string() : input.translate_shiny(std::string(kind.name));
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    engine::ReplaceAll(text, from, to);
    return text;
}

std::string ShinySection(const std::string& shiny, const std::string& shiny_name, int32_t stars,
                         const InfoPanelInput& input) {
    const std::string count = std::to_string(stars);
    // The template is translated with its placeholders still in it, so the lookup text is the same
    // for all creatures. With 5 stars and the name "Gold", an unchanged template becomes "5-star
    // Gold".
    const std::string line1 = Replaced(Replaced(input.translate_shiny("12-star TYPE"), "TYPE", shiny_name), "12", count);
    const std::string line2 = Replaced(input.translate_shiny("Chance to find: ODDS"), "ODDS",
                                       "<color=#" + input.hexA + ">" + input.odds(shiny, stars) + "</color>");
    const std::string percent = std::to_string(input.shiny_percent(shiny));
    std::string line3;
    // The 150 is a placeholder: a percent of 200 turns the first line into "+200% health".
    for (const char* bonus : {"+150% health", "+150% damage on all moves", "+150% duration on all moves"}) {
        if (!line3.empty()) line3 += "\n";
        line3 += "<i>" + Replaced(input.translate_shiny(bonus), "150", percent) + "</i>";
    }
    return "<b>" + line1 + "</b>\n" + line2 + "\n" + line3;
}

}  // namespace

// input.stats must point to a map. A living creature gets 11 sections and an inanimate one 9, plus
// one for a shiny creature and one for the saved grid.
engine::Result<std::vector<InfoSection>> BuildInfoBarSections(const InfoPanelInput& input) {
    const CreatureStats& stats = *input.stats;
    auto V = [&](const char* key) { return stats.Get(key, "???"); };
    auto T = [&](const char* key) { return input.translate(key); };
    auto stars = engine::ParseInt32(V("Stars"));
    if (!stars) return engine::Error{"the creature's \"Stars\" is not a whole number: \"" + V("Stars") + "\""};

    std::vector<InfoSection> sections;
    const std::string shiny = stats.Get("Shiny");
    const std::string shiny_name = ShinyName(shiny, input);
    if (!shiny_name.empty()) sections.emplace_back("Shiny", ShinySection(shiny, shiny_name, *stars, input));
    sections.emplace_back("Facts", (shiny_name.empty() ? "" : "<b>" + input.translate_shiny("Facts") + "</b>\n") +
                                       FormatFacts(V("Facts"), V("Name")));
    sections.emplace_back("Special Ability", "<b>" + T("Special Ability") + ":</b> " +
                                                 FormatSpecialAbility(V("Special Ability"), input.hexA, input.hexSub));
    sections.emplace_back("Location", "<b>" + T("Location") + "</b>\n<color=#" + input.hexSub + ">" +
                                          Escaped(V("Location")) + "</color>");
    const std::string accent = "#" + input.hexA;
    auto parenthesised = [&](const char* key) {
        // The section keeps the untranslated key, because InfoBarIconFor compares it with English
        // names; the title alone is translated.
        sections.emplace_back(key, "<b>" + T(key) + ":</b> " + FormatParenthesis(V(key), accent, input.hexSub));
    };
    auto graded = [&](const char* key) {
        sections.emplace_back(key, "<b>" + T(key) + ":</b> " + FormatGrade(V(key), input.hexA, input.hexSub));
    };
    const bool inanimate = IsInanimate(stats);
    if (inanimate) {
        parenthesised("Commonly used for");
    } else {
        sections.emplace_back("Average Lifespan", "<b>" + T("Average Lifespan") + "</b><color=#" + input.hexSub + ">\n" +
                                                      Escaped(V("Average Lifespan")) + "</color>");
        parenthesised("Temperament");
        parenthesised("Preferred Food");
    }
    for (const char* key : inanimate ? std::array{"Utility", "Value", "Convenience"}
                                     : std::array{"Strength", "Speed", "Intelligence"}) {
        graded(key);
    }
    graded("Beauty");
    graded("Mystical");
    if (input.saved_grid) {
        sections.emplace_back("Date Saved", "<b>" + T("Date Saved") + ":</b> " +
                                                FormatParenthesis(V("Date Saved"), "#cacaca", input.hexSub));
    }
    return sections;
}

// Expects a section's key, not its translated title. Keys without an entry, such as "Utility" or
// "Date Saved", give InfoIcon::none.
InfoIcon InfoBarIconFor(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, InfoIcon>, 13> kIcons = {{
        {"Shiny", InfoIcon::level_bar},
        {"Facts", InfoIcon::level_bar},
        {"Special Ability", InfoIcon::special_ability},
        {"Location", InfoIcon::location},
        {"Average Lifespan", InfoIcon::lifespan},
        {"Temperament", InfoIcon::temperament},
        {"Preferred Food", InfoIcon::preferred_food},
        {"Strength", InfoIcon::strength},
        {"Speed", InfoIcon::speed},
        {"Convenience", InfoIcon::speed},
        {"Intelligence", InfoIcon::intelligence},
        {"Beauty", InfoIcon::beauty},
        {"Mystical", InfoIcon::mystical},
    }};
    for (const auto& [section, icon] : kIcons) {
        if (section == key) return icon;
    }
    return InfoIcon::none;
}

// Level 1 shows no bar unless the sort is by level: under "highest_level" it does, under a sort by
// anything else it does not, while level 7 shows one under either. The result screen overrides all
// of this.
bool InfoBarShowsLevelBar(bool on_result_screen, int32_t level, std::string_view sort_by) {
    if (on_result_screen) return false;
    return level != 1 || sort_by == "highest_level" || sort_by == "lowest_level";
}

}  // namespace zorbel
