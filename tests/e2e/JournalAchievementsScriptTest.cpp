// The journal and the achievements through the real zorbel binary, the
// shipped assets and the content host on loopback: two combinations, both
// pairs in the journal, a search, a pair's full picture, and the first
// tier's count with its "NEW!" badge; on the way, the first result's arena
// stats, both pages.
#include "engine/io/Files.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Picks the two animals and presses NEXT on each, once the pick's picture has come.
std::string Combine(const std::string& dad, const std::string& mom) {
    return "expect \"PICK A DAD\"\ntap \"" + dad + "\"\nwait 2\ntap \"NEXT >\"\nexpect \"PICK A MOM\"\ntap \"" + mom +
           "\"\nwait 2\ntap \"NEXT >\"\nexpect \"CREATE MORE\"\n";
}

TEST(JournalAchievementsScript, TwoCombinationsAreInTheJournalAndTheFirstTierCountsThem) {
    engine::testing::TempFolder folder;
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    ASSERT_TRUE(engine::CreateDirectories(folder.path() / "data").ok());
    ASSERT_TRUE(engine::WriteFileAtomic(folder.path() / "data" / "prefs.json", zorbel::testing::kReturningPlayerPrefs).ok());

    // The second pair is named in the order the crosses give it; the second
    // creation is the first to show the unlock notification.
    const std::string script = "expect \"MAIN MENU\"\ntap \"CREATE\"\n" + Combine("CAT", "DOG") + R"(tap "BATTLE STATS"
expect "ARENA STATS"
expect "Vitality: "
tap "NEXT PAGE >"
expect "ARENA MOVES"
expect "Special Ability: "
tap "< PREV PAGE"
expect "Luck: "
tap "CLOSE"
)" + "tap \"CREATE MORE\"\n" + Combine("HUMAN MAN", "DOG") + R"script(expect "Achievements Unlocked!"
tap "BACK TO MENU"
expect "MAIN MENU"
tap "JOURNAL"
expect "cat + dog"
expect "dog + human man"
type "CAT"
wait 1
tap "cat + dog"
expect "JOURNAL ENTRY"
expect "CAOG"
tap "OKAY"
tap "BACK TO MENU"
expect "MAIN MENU"
tap "ACHIEVEMENTS"
expect "3/10 complete"
expect "Create your first creature (complete)"
expect "NEW!"
tap "BACK TO MENU"
expect "MAIN MENU"
quit
)script";
    const zorbel::testing::ScriptOutcome run = zorbel::testing::RunZorbelScript(
        folder.path(), script, {"--content", host.base_url(), "--timeout", "60", "--seed", "7"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("expected")));
    // The stats popup reads its title first and its closing button last.
    EXPECT_THAT(run.out, HasSubstr("/-- popup ----------------\n| ARENA STATS\n| Vitality: "));
    EXPECT_THAT(run.out, HasSubstr("| [1] NEXT PAGE >\n| [2] CLOSE\n"));
    // Only the complete ones say so: the check's colour is all the screen shows.
    EXPECT_THAT(run.out, HasSubstr("\nCreate 10 creatures\n"));
}

}  // namespace
