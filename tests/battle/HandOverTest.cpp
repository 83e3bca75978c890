// Creatures from outside are checked before a battle uses them.
#include <gtest/gtest.h>

#include "battle/rules/BattleHandOver.h"
#include "tests/battle/RulesTestSupport.h"

namespace zorbel {
namespace {

// The baseline that the cases below spoil one key at a time. Its moves end their lines with \r\n,
// so the check must accept that as well as a plain \n, and its RAND effect names the two effects
// it needs.
CreatureStats SoundCreature() {
    CreatureStats stats = testing::SkillStats({10, 20, 30, 40, 50, 60});
    stats.Set("level", "3");
    const char* move = "Name=Bite\r\nInitial_Apply=APL_NOW(Pick,ENM)\r\nPick|Effect=RAND(Fire,Ice)\r\n";
    for (const char* key : {"Move0", "Move1", "Move2", "Move3"}) stats.Set(key, move);
    return stats;
}

TEST(HandOver, AcceptsASoundCreature) {
    EXPECT_TRUE(CheckCreatureForBattle(SoundCreature()).ok());
    CreatureStats opponent = SoundCreature();
    // This text would be refused as a level, so passing shows that the second argument, 7, is used
    // in place of the creature's own entry.
    opponent.Set("level", "not read");
    EXPECT_TRUE(CheckCreatureForBattle(opponent, 7).ok()) << "an opponent's level comes from elsewhere";
}

TEST(HandOver, RefusesMalformedDataWithItsReason) {
    struct Case {
        const char* key;
        const char* value;
        const char* reason;
    };
    // 99999999999 does not fit into 32 bits and is reported as no whole number, whereas 2000000000
    // does fit and fails on the range. Lines within a move are counted from 1.
    const Case cases[] = {
        {"Attack", "2.5", "creature refused for battle: its \"Attack\" is not a whole number: '2.5'"},
        {"Luck", "99999999999", "creature refused for battle: its \"Luck\" is not a whole number: '99999999999'"},
        {"Dodge", "-1", "creature refused for battle: its \"Dodge\" -1 is outside 0 to 1000"},
        {"Vitality", "2000000000", "creature refused for battle: its \"Vitality\" 2000000000 is outside 0 to 1000"},
        {"level", "0", "creature refused for battle: its \"level\" 0 is outside 1 to 1000"},
        {"level", "", "creature refused for battle: its \"level\" is not a whole number: ''"},
        {"Move2", "Name=Bite\nno equals here", "creature refused for battle: its \"Move2\" line 2 has no '='"},
        {"Move0", "Name=a\nName=b\nInitial_Apply=", "creature refused for battle: its \"Move0\" line 2 repeats the key 'Name'"},
        {"Move3", "Name=Bite", "creature refused for battle: its \"Move3\" has no \"Initial_Apply\""},
        {"Move1", "Initial_Apply=APL_NOW(Pick,ENM)\nPick|Effect=RAND(Fire)",
         "creature refused for battle: its \"Move1\" has a RAND effect 'Pick' that names no two effects"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh sound creature, so the one changed key is the only
        // possible reason for the refusal.
        CreatureStats stats = SoundCreature();
        stats.Set(c.key, c.value);
        const auto status = CheckCreatureForBattle(stats);
        ASSERT_FALSE(status.ok()) << c.key << "=" << c.value;
        EXPECT_EQ(status.error().message, c.reason);
    }
    // Skills and level are valid here and all four moves are absent; the first one, Move0, is the
    // one reported.
    CreatureStats missing = testing::SkillStats({1, 1, 1, 1, 1, 1});
    missing.Set("level", "1");
    EXPECT_EQ(CheckCreatureForBattle(missing).error().message, "creature refused for battle: it has no \"Move0\"");
    // A level passed as argument is held to the same limit of 1000, so 1001 is just outside.
    EXPECT_FALSE(CheckCreatureForBattle(SoundCreature(), 1001).ok());
}

}  // namespace
}  // namespace zorbel
