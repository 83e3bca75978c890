// The move text: lines, the applicator list and the tag lists.
#include <gtest/gtest.h>

#include "battle/rules/MoveText.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

using Style = ApplicatorItem::Style;
using Target = ApplicatorItem::Target;
using Type = SubEffect::type_;
using Word = SubEffect::length_or_intensity_;

TEST(MoveLines, SplitsAtBothLineEndsAndKeepsValuesAsWritten) {
    // "\r\n" and "\n" both end a line, but a "\r" with no "\n" after it stays in the text, as in
    // "c=3\r". The empty line between "b=2" and "c=3" is kept as an empty string; leaving out
    // blank lines is up to ParseMoveText.
    EXPECT_EQ(SplitEntry("a=1\r\nb=2\n\nc=3\r"), (std::vector<std::string>{"a=1", "b=2", "", "c=3\r"}));

    auto move = ParseMoveText("Name=Ember Bite\n  \n\u3000\nInitial_Apply=APL_NOW(Bite,ENM)\nBite|Effect=x=y= \nEmpty=");
    ASSERT_TRUE(move.ok());
    // Six lines give four entries: the line of two spaces and the one holding U+3000, the
    // ideographic space, count as blank and are skipped.
    EXPECT_EQ((*move)->size(), 4u);
    // The key ends at the first "=", so later ones belong to the value, as does the trailing
    // space.
    EXPECT_EQ(*(*move)->Find("Bite|Effect"), "x=y= ");
    // An entry with nothing after "=" is found and holds an empty string, which differs from the
    // nullptr of a missing key.
    EXPECT_EQ(*(*move)->Find("Empty"), "");
    EXPECT_EQ((*move)->Find("Name "), nullptr) << "keys are not trimmed";
}

TEST(MoveLines, RefusesLinesWithoutEqualsAndRepeatedKeys) {
    // U+200B is no white space, so that line is content without "=".
    for (const char* text : {"Name=a\nbroken line", "Name=a\nName=b", "Name=a\n\u200B"}) {
        // A repeated key makes the whole text fail, so neither the first nor the last value
        // silently wins.
        EXPECT_FALSE(ParseMoveText(text).ok()) << text;
    }
}

struct ItemCase {
    const char* list;
    Style style;
    Target target;
    const char* effect;
    const char* countdown;
};

// Spaces before the style are skipped, but the one in "Bite " stays, because effect names are not
// trimmed. A missing style or target turns into unknown and the item is still returned, so callers
// have to expect unknown values.
TEST(ApplicatorList, ReadsStyleTargetCountdownAndEffectName) {
    const ItemCase cases[] = {
        {"APL_NOW(Bite,ENM)", Style::apply_now, Target::enemy, "Bite", ""},
        {"APL_RPT(Regrow,SLF)", Style::apply_repeat, Target::self, "Regrow", ""},
        {"APL_TRP(Snare,ALA)", Style::apply_trap, Target::all_allies, "Snare", ""},
        {"APL_DLY(Burn,ENA,med-long)", Style::apply_delay, Target::all_enemies, "Burn", "med-long"},
        {"APL_DLY(Burn,EVR,short)", Style::apply_delay, Target::everyone, "Burn", "short"},
        // Without a countdown word the ")" stays in the effect name.
        {"APL_DLY(Burn,ALI)", Style::apply_delay, Target::ally, "Burn)", ""},
        {"   APL_NOW(Bite ,ENM)", Style::apply_now, Target::enemy, "Bite ", ""},
        {"Bite,ENM", Style::unknown, Target::enemy, "Bite", ""},
        {"APL_NOW(Bite)", Style::apply_now, Target::unknown, "Bite", ""},
    };
    for (const ItemCase& c : cases) {
        const auto items = ParseApplicatorList(c.list);
        // Asserted, because items[0] is read next and would be out of range for an empty list.
        ASSERT_EQ(items.size(), 1u) << c.list;
        EXPECT_EQ(items[0].style, c.style) << c.list;
        EXPECT_EQ(items[0].target, c.target) << c.list;
        EXPECT_EQ(items[0].effect_name, c.effect) << c.list;
        EXPECT_EQ(items[0].countdown_word, c.countdown) << c.list;
    }
}

TEST(ApplicatorList, SplitsAtEveryDotAndDropsBlankItems) {
    // The text falls into six pieces at its dots: three items, a piece of a space and a tab, an
    // empty one between the two dots, and a trailing space. The three blank ones are dropped and
    // the order of the rest is kept.
    const auto items = ParseApplicatorList("APL_NOW(Bite,ENM). \t. APL_RPT(Heal,SLF)..APL_TRP(Pit,ENM). ");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].effect_name, "Bite");
    EXPECT_EQ(items[1].effect_name, "Heal");
    EXPECT_EQ(items[2].effect_name, "Pit");
    EXPECT_TRUE(ParseApplicatorList("").empty());
}

struct TagCase {
    const char* list;
    std::vector<Type> types;
};

// A dot splits when the character before it is a letter, a digit or ")", and one space after it
// goes with it. Pieces are not trimmed, and a piece that is no exact tag becomes an unknown entry
// instead of disappearing. A wrong separator therefore shows up as unknown types or a shorter
// list, which is what these rows compare.
TEST(TagList, SplitsAfterWordCharactersAndBracketsOnly) {
    const TagCase cases[] = {
        {"EFF_DEC_HP(med). LAST. LENGTH(short)", {Type::EFF_DEC_HP, Type::LAST, Type::LENGTH}},
        {"LAST.LENGTH(short)", {Type::LAST, Type::LENGTH}},
        // A dot after a dot or a space does not split: the second piece is unknown.
        {"LAST. .EFF_INC_HP(low)", {Type::LAST, Type::unknown}},
        // A digit followed by "." splits there.
        {"EFF_INC_HP(1.5)", {Type::unknown, Type::unknown}},
        // Only one space goes with the dot; the next piece keeps the second.
        {"LAST.  LENGTH(med)", {Type::LAST, Type::unknown}},
        {"eff_dec_hp(med). EFF_DEC_HP(med", {Type::unknown, Type::unknown}},
        // Letters and digits of any script count, other symbols do not: after
        // "€" the dot stays inside one piece, which is no tag.
        {"LAST\xC3\xA9. LENGTH(short)", {Type::unknown, Type::LENGTH}},
        {"LAST\xD9\xA3. LENGTH(short)", {Type::unknown, Type::LENGTH}},
        {"LAST\xE2\x82\xAC. LENGTH(short)", {Type::unknown}},
        {"LAST\xFF. LENGTH(short)", {Type::unknown}},
        {"  ", {}},
    };
    for (const TagCase& c : cases) {
        std::vector<Type> types;
        for (const SubEffect& tag : ParseTagList(c.list, false)) types.push_back(tag.type);
        EXPECT_EQ(types, c.types) << c.list;
    }
}

TEST(TagList, KeepsArgumentsThatAreNoWord) {
    const auto tags = ParseTagList("EFF_DEC_HP(mediocre). RAND(Fire,Ice). EFF_IMP_HIT(high). LENGTH(med-long)", false);
    ASSERT_EQ(tags.size(), 4u);
    // The word has to match whole: "mediocre" starts with "med" but is still unknown. Its text is
    // kept in unparsed_length_or_intensity, while a recognised word such as "high" leaves that
    // field empty.
    EXPECT_EQ(tags[0].length_or_intensity, Word::unknown);
    EXPECT_EQ(tags[0].unparsed_length_or_intensity, "mediocre");
    EXPECT_EQ(tags[1].unparsed_length_or_intensity, "Fire,Ice");
    EXPECT_EQ(tags[2].length_or_intensity, Word::high_);
    EXPECT_EQ(tags[2].unparsed_length_or_intensity, "");
    EXPECT_EQ(tags[3].length_or_intensity, Word::medLong_);
}

// The automatic damage goes to the very end, even after LENGTH, when the list has a debuff and no
// EFF_DEC_HP. Names mislead here: EFF_INC_IN_DMG is a debuff, while EFF_DEC_IN_DMG helps its
// bearer, so the last row gains nothing.
TEST(TagList, AppendsAutomaticDamageToDebuffsThatDealNone) {
    const TagCase cases[] = {
        {"EFF_DEC_DG(med). LAST. LENGTH(short)", {Type::EFF_DEC_DG, Type::LAST, Type::LENGTH, Type::EFF_AUTO_DEC_HP}},
        {"EFF_DEC_DG(med). EFF_DEC_HP(low)", {Type::EFF_DEC_DG, Type::EFF_DEC_HP}},
        {"EFF_LSE_TRN(low)", {Type::EFF_LSE_TRN, Type::EFF_AUTO_DEC_HP}},
        {"EFF_INC_IN_DMG(low)", {Type::EFF_INC_IN_DMG, Type::EFF_AUTO_DEC_HP}},
        {"EFF_INC_DG(low). EFF_DEC_IN_DMG(low)", {Type::EFF_INC_DG, Type::EFF_DEC_IN_DMG}},
    };
    for (const TagCase& c : cases) {
        std::vector<Type> types;
        for (const SubEffect& tag : ParseTagList(c.list, false)) types.push_back(tag.type);
        EXPECT_EQ(types, c.types) << c.list;
    }
}

// Takes the fixture for its captured log; the other tests of tags look at return values alone.
class TagListLog : public testing::RulesTest {};

TEST_F(TagListLog, LooksUpTheBareNameAndLogsWhatIsMissingOrUnknown) {
    const MoveData move = testing::Move("Zap|Effect=EFF_DEC_HP(low). EFF_ZAP");
    // Both suffixes are removed before the lookup, so "ZapTimeupActivated" reads "Zap|Effect". The
    // unknown EFF_ZAP is logged but keeps its place in the list, hence two tags.
    EXPECT_EQ(BattleShared::GetSubEffectsFromMove(*move, "ZapTimeupActivated").size(), 2u);
    // A missing entry gives an empty list and one error, which names the bare key.
    EXPECT_TRUE(BattleShared::GetSubEffectsFromMove(*move, "Bolt").empty());
    EXPECT_EQ(log, (std::vector<std::string>{"ERROR - Unknown sub_effect type 'EFF_ZAP'",
                                             "ERROR - no entry for 'Bolt|Effect'"}));
}

}  // namespace
}  // namespace zorbel
