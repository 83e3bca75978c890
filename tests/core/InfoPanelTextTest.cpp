/*
 * Checks the pure text side of the info panel, without a running game: stat values go in as
 * strings and come out as rich text, points, section lists or icon choices. The formatters are
 * tested on single values first, then BuildInfoBarSections is run on whole creatures, where it
 * combines those formats with the callbacks in InfoPanelInput. The input helper supplies callbacks
 * with predictable answers, so the expected strings can be written out in full.
 */
#include "core/InfoPanelText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbel {
namespace {

// A value is split at its first bracket and one character before it is dropped, so "B+ (quite
// strong)" gives the grade "B+". With two spaces one remains, "B+ " matches no grade and scores 0.
// Further brackets in the remark are removed, a value without a bracket is returned unchanged with
// 0 points, and markup inside a value is wrapped in noparse so that it shows as plain text.
TEST(InfoPanelText, GradesAndTheirPoints) {
    struct Case {
        const char* value;
        const char* shown;
        int32_t points;
    };
    const Case cases[] = {
        {"B+ (quite strong)",
         "<size=75><b><color=#AA0011>B+</color></b></size>\n<color=#777777>quite strong</color>", 10},
        {"S (the best)", "<size=75><b><color=#AA0011>S</color></b></size>\n<color=#777777>the best</color>", 13},
        {"A++ (x)", "<size=75><b><color=#AA0011>A++</color></b></size>\n<color=#777777>x</color>", 13},
        {"E (weak (very))", "<size=75><b><color=#AA0011>E</color></b></size>\n<color=#777777>weak very</color>", 1},
        {"B+", "B+", 0},
        {"B+  (two spaces)", "<size=75><b><color=#AA0011>B+ </color></b></size>\n<color=#777777>two spaces</color>", 0},
        {"(no head)", "<size=75><b><color=#AA0011></color></b></size>\n<color=#777777>no head</color>", 0},
        {"F (failed)", "<size=75><b><color=#AA0011>F</color></b></size>\n<color=#777777>failed</color>", 0},
        {"???", "???", 0},
        {"<b>A</b> (<i>sly</i>)",
         "<size=75><b><color=#AA0011><noparse><b>A</b></noparse></color></b></size>\n<color=#777777><noparse><i>sly</i></noparse></color>",
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGrade(c.value, "AA0011", "777777"), c.shown) << c.value;
        EXPECT_EQ(GradePoints(c.value), c.points) << c.value;
    }
}

TEST(InfoPanelText, ParenthesisedValuesSpecialAbilityAndFacts) {
    // The head colour is passed with its # and the subtext colour without, while
    // FormatSpecialAbility takes both without. Mixing these up would double or lose the # in the
    // tag.
    EXPECT_EQ(FormatParenthesis("Calm (mostly)", "#AA0011", "777777"),
              "<b><color=#AA0011>Calm</color></b>\n<color=#777777>mostly</color>");
    EXPECT_EQ(FormatParenthesis("Calm", "#AA0011", "777777"), "Calm");
    EXPECT_EQ(FormatSpecialAbility("Glow (in the dark)", "AA0011", "777777"),
              "<b><color=#AA0011>Glow</color></b>\n<i><color=#777777>in the dark</color></i>");
    // The no-break space before the bracket takes two bytes in UTF-8; dropping a single byte would
    // leave half a character behind.
    EXPECT_EQ(FormatParenthesis("Ünïcödé\xC2\xA0(x)", "#1", "2"), "<b><color=#1>Ünïcödé</color></b>\n<color=#2>x</color>")
        << "the character before the bracket is dropped whole";

    struct Case {
        const char* facts;
        const char* name;
        const char* shown;
    };
    // Only the first mention of the name turns bold, and only when something follows it: a name
    // that ends the text stays plain. A possessive 's is included in the bold part, a comma is
    // not, and an empty name changes nothing.
    const Case facts[] = {
        {"The Blorp's fur glows. Blorp naps.", "Blorp", "The <b>Blorp's</b> fur glows. Blorp naps."},
        {"Blorp, the best.", "Blorp", "<b>Blorp</b>, the best."},
        {"It naps.", "Blorp", "It naps."},
        {"Ends with Blorp", "Blorp", "Ends with Blorp"},
        {"Anything at all.", "", "Anything at all."},
        {"The <Blorp> bites.", "<Blorp>", "The <b><noparse><Blorp></noparse></b> bites."},
    };
    for (const Case& c : facts) EXPECT_EQ(FormatFacts(c.facts, c.name), c.shown) << c.facts;
}

InfoPanelInput Input(const CreatureStats& stats, bool saved_grid = false) {
    InfoPanelInput input;
    // Keeps a pointer, not a copy, so the stats passed in must outlive the returned input.
    input.stats = &stats;
    input.hexA = "AA0011";
    input.hexSub = "777777";
    input.saved_grid = saved_grid;
    // The translations return their text unchanged, which keeps the expected sections in plain
    // English.
    input.translate = [](const std::string& text) { return text; };
    input.translate_shiny = [](const std::string& text) { return text; };
    // Repeats its arguments in the answer, so the expected text also proves which kind and star
    // count were asked for.
    input.odds = [](const std::string& shiny, int32_t stars) { return shiny + " odds at " + std::to_string(stars); };
    input.shiny_percent = [](const std::string&) { return 50; };
    return input;
}

std::vector<std::string> Keys(const std::vector<InfoSection>& sections) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : sections) keys.push_back(key);
    return keys;
}

TEST(InfoPanelText, SectionsComeInTheirOrderForEachKindOfCreature) {
    CreatureStats animate;
    animate.Set("Name", "Blorp");
    animate.Set("Stars", "11");
    animate.Set("Strength", "A (strong)");
    CreatureStats inanimate = animate;
    // These three stats turn the creature into an inanimate one. It still carries Strength from
    // the copy, yet the list for this kind leaves that out.
    for (const char* key : {"Utility", "Value", "Convenience"}) inanimate.Set(key, "B (ok)");
    CreatureStats shiny = animate;
    shiny.Set("Shiny", "golden");

    using Keys_ = std::vector<std::string>;
    EXPECT_EQ(Keys(BuildInfoBarSections(Input(animate)).value()),
              (Keys_{"Facts", "Special Ability", "Location", "Average Lifespan", "Temperament", "Preferred Food",
                     "Strength", "Speed", "Intelligence", "Beauty", "Mystical"}));
    EXPECT_EQ(Keys(BuildInfoBarSections(Input(inanimate, true)).value()),
              (Keys_{"Facts", "Special Ability", "Location", "Commonly used for", "Utility", "Value", "Convenience",
                     "Beauty", "Mystical", "Date Saved"}));
    const auto sections = BuildInfoBarSections(Input(shiny)).value();
    // The Shiny section comes before the others and moves them down by one, so Facts is at index 1
    // and Strength at 7.
    ASSERT_EQ(sections[0].first, "Shiny");
    EXPECT_EQ(sections[0].second,
              "<b>11-star Golden Animal</b>\nChance to find: <color=#AA0011>golden odds at 11</color>\n"
              "<i>+50% health</i>\n<i>+50% damage on all moves</i>\n<i>+50% duration on all moves</i>");
    EXPECT_EQ(sections[1].second, "<b>Facts</b>\n???");
    EXPECT_EQ(sections[7].second,
              "<b>Strength:</b> <size=75><b><color=#AA0011>A</color></b></size>\n<color=#777777>strong</color>");
    EXPECT_EQ(BuildInfoBarSections(Input(animate, true)).value().back().second, "<b>Date Saved:</b> ???");

    CreatureStats no_stars = animate;
    // A star count that is not a number makes the whole build fail, even for a creature that is
    // not shiny.
    no_stars.Set("Stars", "many");
    EXPECT_FALSE(BuildInfoBarSections(Input(no_stars)));
}

TEST(InfoPanelText, IconsAndTheLevelBar) {
    // Convenience borrows the speed icon, whereas Utility goes without one.
    EXPECT_EQ(InfoBarIconFor("Convenience"), InfoIcon::speed);
    EXPECT_EQ(InfoBarIconFor("Utility"), InfoIcon::none);
    EXPECT_EQ(InfoBarIconFor("Date Saved"), InfoIcon::none);
    EXPECT_EQ(InfoBarIconFor("Shiny"), InfoIcon::level_bar);
    // The first argument stands for the result screen and overrides both level and sort order.
    EXPECT_FALSE(InfoBarShowsLevelBar(true, 7, "highest_level")) << "never on the result screen";
    EXPECT_FALSE(InfoBarShowsLevelBar(false, 1, "newest"));
    EXPECT_FALSE(InfoBarShowsLevelBar(false, 1, ""));
    EXPECT_TRUE(InfoBarShowsLevelBar(false, 1, "lowest_level"));
    EXPECT_TRUE(InfoBarShowsLevelBar(false, 2, "most_stars"));
}

}  // namespace
}  // namespace zorbel
