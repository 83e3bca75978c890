// The tag types' table, row by row: each line says all that the rules and
// the battle's tag texts know of one type.
#include "battle/rules/SubEffect.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace zorbel {
namespace {

// Turns a row into one line so that a changed field shows up as a readable difference. Flags are
// written only when they differ from the usual, and counts_as_stat_change is written when it is
// false, so a new field has to be added here or its value goes unchecked.
std::string Describe(const SubEffectKind& kind) {
    static constexpr const char* kSkills[] = {"vitality", "attack", "defense", "accuracy", "dodge", "luck"};
    std::ostringstream out;
    out << kind.name << ":";
    if (kind.debuff) out << " debuff";
    if (kind.harm == tag_harm::harmful) out << " harmful";
    if (kind.harm == tag_harm::harmful_when_cast_by_other_side) out << " harmful-from-the-other-side";
    if (kind.helpful) out << " helpful";
    if (!kind.counts_as_stat_change) out << " no-stat-count";
    if (kind.failure) {
        out << " fails";
        for (double chance : *kind.failure) out << " " << chance;
    }
    // The enumerator is used as an index, so kSkills must list the skills in the order of their
    // enum. A direction that is not positive prints "-".
    if (kind.stat) out << " " << kSkills[static_cast<int>(kind.stat->skill)] << (kind.stat->direction > 0 ? "+" : "-");
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // new tag_shown value; without a case it would add nothing to the line.
    switch (kind.shown) {
        case tag_shown::never: out << " shows nothing"; break;
        case tag_shown::always: out << " shows"; break;
        case tag_shown::repeating_only: out << " shows when repeating"; break;
        case tag_shown::unaccounted: out << " shows its name"; break;
    }
    // The table is printed only with a label. For rows without one, such as LAST and RAND, the
    // table is not compared.
    if (!kind.label.empty()) out << " \"" << kind.label << "\" (" << (kind.table == tag_table::arena ? "arena" : "general") << ")";
    return out.str();
}

TEST(SubEffectKinds, EachTypesRow) {
    // The rows follow the order of kSubEffectKinds, so a type inserted there needs its line at the
    // same place. Five chances after "fails" are the complete list of that type.
    const char* const expected[] = {
        "unknown: shows its name",
        "EFF_DEC_HP: harmful no-stat-count shows when repeating \"Damage\" (arena)",
        "EFF_INC_HP: helpful no-stat-count shows when repeating \"Heal\" (arena)",
        "EFF_INC_IN_DMG: debuff harmful defense- shows \"Defense\" (general)",
        "EFF_DEC_IN_DMG: helpful defense+ shows \"Defense\" (general)",
        "EFF_INC_OUT_DMG: helpful attack+ shows \"Attack\" (general)",
        "EFF_DEC_OUT_DMG: debuff harmful attack- shows \"Attack\" (general)",
        "EFF_IMP_HIT: helpful fails 0.3 0.4 0.5 0.6 0.7 shows \"Untouchable\" (arena)",
        "EFF_REF_DMG: harmful-from-the-other-side helpful fails 0.13 0.23 0.33 0.43 0.53 shows \"Reflect\" (arena)",
        "EFF_INC_ACC: helpful accuracy+ shows \"Accuracy\" (general)",
        "EFF_DEC_ACC: debuff harmful accuracy- shows \"Accuracy\" (general)",
        "EFF_INC_DG: helpful dodge+ shows \"Dodge\" (general)",
        "EFF_DEC_DG: debuff harmful dodge- shows \"Dodge\" (general)",
        "EFF_LSE_TRN: debuff harmful fails 0.13 0.23 0.33 0.43 0.53 shows \"Stunned\" (arena)",
        "EFF_INC_CRIT: helpful luck+ shows \"Criticals\" (arena)",
        "EFF_DEC_CRIT: debuff harmful luck- shows \"Criticals\" (arena)",
        "EFF_CANCEL: helpful no-stat-count fails 0.05 0.15 0.25 0.35 0.45 shows when repeating \"Purify\" (arena)",
        "LAST: no-stat-count shows nothing",
        "RAND: shows its name",
        "LENGTH: no-stat-count shows nothing",
        "EFF_AUTO_DEC_HP: harmful no-stat-count shows when repeating \"Damage\" (arena)",
    };
    // Asserted, because the loop runs over the table and would read past the end of expected if a
    // type had been added without its line.
    ASSERT_EQ(std::size(expected), kSubEffectKinds.size());
    for (size_t i = 0; i < kSubEffectKinds.size(); ++i) {
        EXPECT_EQ(Describe(kSubEffectKinds[i]), expected[i]);
        // Names are matched whole and exactly; "unknown" names no tag.
        const std::string name(kSubEffectKinds[i].name);
        // Row 0 is the entry for unrecognised tags, so its own name has to give the unknown type
        // like any text that is no tag.
        const SubEffect::type_ type = i == 0 ? SubEffect::type_::unknown : kSubEffectKinds[i].type;
        EXPECT_EQ(SubEffect::StringToSubEffectType(name), type) << name;
        // One trailing space is enough to make a name unknown, so callers must cut tags exactly.
        // The lower-case check after the loop shows the same strictness for case.
        EXPECT_EQ(SubEffect::StringToSubEffectType(name + " "), SubEffect::type_::unknown) << name;
    }
    EXPECT_EQ(SubEffect::StringToSubEffectType("eff_dec_hp"), SubEffect::type_::unknown);
}

}  // namespace
}  // namespace zorbel
